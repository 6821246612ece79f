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
// The tests run on the main thread, which joins the multithreaded model as the program's threads do, and
// is the UI thread that graph notices are posted to.
class CComEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitUiApplication();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override { CoUninitialize(); }
};

const auto* sEnvironment = ::testing::AddGlobalTestEnvironment(new CComEnvironment);
} // namespace
