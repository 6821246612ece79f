// The window system's application for the panel tests, made once on the main thread before the first test,
// with COM joined as the program's UI thread joins it (the media system's registry needs it).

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
class CPanelTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InitUiApplication();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override { CoUninitialize(); }
};

const testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new CPanelTestEnvironment);
} // namespace
