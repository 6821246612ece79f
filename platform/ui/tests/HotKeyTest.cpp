// Hot keys without a display: registering fails, as on a system that cannot take the keys.

#include "ui/WinUser.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(HotKey, WithoutADisplayRegistrationFails)
{
    // The layer's display is opened at the first registration of the process.
    unsetenv("DISPLAY");
    HWND window = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetLastError(0);
    EXPECT_FALSE(RegisterHotKey(window, 1, MOD_CONTROL, 'A'));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(UnregisterHotKey(window, 1));
    DestroyWindow(window);
}
