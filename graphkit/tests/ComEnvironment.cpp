#include "TestClasses.h"

#include "com/Apartment.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

// fontconfig keeps caches it never frees; they are not ours to report. One definition per test program.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace
{
// The tests run on the main thread: the UI thread that graph notices are posted to, with COM joined as
// the program's threads join it, and the test classes served by class id.
class CComEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitUiApplication();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        RegisterTestClasses();
    }
    void TearDown() override { CoUninitialize(); }
};

const auto* sEnvironment = ::testing::AddGlobalTestEnvironment(new CComEnvironment);
} // namespace
