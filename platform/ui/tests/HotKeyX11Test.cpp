// Hot keys on an X11 display (the test runs under xvfb-run): presses made through XTest arrive as
// WM_HOTKEY.

#include "ui/TestHook.h"
#include "ui/testing/X11TestWindow.h"
#include "ui/testing/XTestInput.h"
#include "ui/WinUser.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <X11/X.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace
{

std::vector<std::pair<WPARAM, LPARAM>> sHotKeys;

LRESULT CALLBACK HotKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY)
        sHotKeys.emplace_back(wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Runs the UI thread until done holds or about a second has passed.
bool RunUntil(const std::function<bool()>& done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < until)
        TestProcessEvents(5);
    return done();
}

class HotKeyX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
        static bool sRegistered = false;
        if (!sRegistered)
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = HotKeyProc;
            wc.lpszClassName = "HotKeyX11Test";
            ASSERT_NE(RegisterClass(&wc), 0);
            sRegistered = true;
        }
        window = CreateWindow("HotKeyX11Test", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(window, nullptr);
        sHotKeys.clear();
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }

    // Presses the key with the modifier keys held, as a user does.
    void Chord(std::initializer_list<unsigned long> modifiers, unsigned long key)
    {
        for (unsigned long m : modifiers)
            input.Key(m, true);
        input.Press(key);
        for (unsigned long m : modifiers)
            input.Key(m, false);
    }

    HWND window = nullptr;
    CXTestInput input;
};

TEST_F(HotKeyX11, PressReachesTheWindowWhateverTheLockKeys)
{
    ASSERT_TRUE(input.IsOpen());
    ASSERT_TRUE(RegisterHotKey(window, 7, MOD_CONTROL | MOD_SHIFT, 'K'));
    const LPARAM expected = MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'K');

    Chord({XK_Control_L, XK_Shift_L}, XK_k);
    ASSERT_TRUE(RunUntil([] { return sHotKeys.size() == 1; }));
    EXPECT_EQ(sHotKeys[0], std::make_pair(WPARAM(7), expected));

    // Caps lock and num lock on do not hide the combination.
    for (unsigned long lock : {XK_Caps_Lock, XK_Num_Lock})
    {
        input.Press(lock);
        Chord({XK_Control_R, XK_Shift_R}, XK_k);
        input.Press(lock);
        size_t before = sHotKeys.size();
        EXPECT_TRUE(RunUntil([&] { return sHotKeys.size() == before + 1; })) << lock;
    }

    // Other combinations of the key are not the hot key.
    const size_t count = sHotKeys.size();
    input.Press(XK_k);
    Chord({XK_Control_L}, XK_k);
    Chord({XK_Control_L, XK_Shift_L, XK_Alt_L}, XK_k);
    TestProcessEvents(100);
    EXPECT_EQ(sHotKeys.size(), count);
    EXPECT_TRUE(UnregisterHotKey(window, 7));
}

TEST_F(HotKeyX11, TakenCombinationsFail)
{
    ASSERT_TRUE(input.IsOpen());
    ASSERT_TRUE(RegisterHotKey(window, 1, MOD_ALT, VK_F6));
    // By this program, under another id or window...
    SetLastError(0);
    EXPECT_FALSE(RegisterHotKey(window, 2, MOD_ALT, VK_F6));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HOTKEY_ALREADY_REGISTERED);
    // ...or by another program on the display.
    input.GrabKey(XK_F9, 0);
    SetLastError(0);
    EXPECT_FALSE(RegisterHotKey(window, 3, 0, VK_F9));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HOTKEY_ALREADY_REGISTERED);
    // The other program's key keeps working for it, and ours for us.
    Chord({XK_Alt_L}, XK_F6);
    ASSERT_TRUE(RunUntil([] { return sHotKeys.size() == 1; }));
    EXPECT_EQ(sHotKeys[0].first, WPARAM(1));
    EXPECT_TRUE(UnregisterHotKey(window, 1));
}

TEST_F(HotKeyX11, UnregisteredKeyIsQuiet)
{
    ASSERT_TRUE(input.IsOpen());
    ASSERT_TRUE(RegisterHotKey(window, 4, MOD_CONTROL, VK_F2));
    EXPECT_TRUE(UnregisterHotKey(window, 4));
    SetLastError(0);
    EXPECT_FALSE(UnregisterHotKey(window, 4));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HOTKEY_NOT_REGISTERED);
    Chord({XK_Control_L}, XK_F2);
    TestProcessEvents(100);
    EXPECT_TRUE(sHotKeys.empty());
    // Free again for the next registration.
    EXPECT_TRUE(RegisterHotKey(window, 5, MOD_CONTROL, VK_F2));
    EXPECT_TRUE(UnregisterHotKey(window, 5));
}

TEST_F(HotKeyX11, WithoutAWindowTheThreadGetsIt)
{
    ASSERT_TRUE(input.IsOpen());
    ASSERT_TRUE(RegisterHotKey(nullptr, 9, MOD_ALT | MOD_SHIFT, VK_F5));
    Chord({XK_Alt_L, XK_Shift_L}, XK_F5);
    // Read from the queue the way a message loop does: a dispatch would drop a message without a window.
    MSG msg{};
    bool found = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!found && std::chrono::steady_clock::now() < until)
        if (!(found = PeekMessage(&msg, (HWND)-1, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(found);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, WPARAM(9));
    EXPECT_EQ(msg.lParam, MAKELPARAM(MOD_ALT | MOD_SHIFT, VK_F5));
    EXPECT_TRUE(UnregisterHotKey(nullptr, 9));
}

} // namespace
