// The window system's application for the panel tests, made once on the main thread before the first test.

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
    void SetUp() override { InitUiApplication(); }
};

const testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new CPanelTestEnvironment);
} // namespace
