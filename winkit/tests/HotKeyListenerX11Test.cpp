// The hot-key listener on an X11 display (the test runs under xvfb-run): a key pressed through XTest
// reaches the listener.

#include "winkit/HotKeyListener.h"

#include "corekit/Listener.h"
#include "ui/TestHook.h"
#include "ui/testing/X11TestWindow.h"
#include "ui/testing/XTestInput.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

namespace
{
CHotKeyListener* sListener = nullptr;

// The owner of the listener's window passes its hot keys on, as the listener expects.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY && sListener)
        sListener->Process(static_cast<int>(wParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct SHotKeyRecorder : CListener
{
    std::vector<ULONG> flags;
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageHotKey)
            flags.push_back(static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(a)));
        return CListener::ListenToMessage(msg, a, b);
    }
};
} // namespace

TEST(HotKeyListenerX11, PressedKeyIsBroadcastWithItsFlag)
{
    if (!HaveX11Display())
        GTEST_SKIP() << "no X11 display";
    CXTestInput input;
    ASSERT_TRUE(input.IsOpen());
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "HotKeyListenerOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindow("HotKeyListenerOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    SHotKeyRecorder recorder;
    {
        CHotKeyListener listener;
        sListener = &listener;
        listener.AddListener(&recorder);
        listener.SetWindow(window);
        listener.Add(0x30007, true, false, true, 'H');
        listener.Add(0x40008, false, true, false, VK_F7);

        input.Key(XK_Alt_L, true);
        input.Press(XK_F7);
        input.Key(XK_Alt_L, false);
        input.Key(XK_Control_L, true);
        input.Key(XK_Shift_L, true);
        input.Press(XK_h);
        input.Key(XK_Shift_L, false);
        input.Key(XK_Control_L, false);
        for (int i = 0; i < 100 && recorder.flags.size() < 2; ++i)
            TestProcessEvents(10);
        EXPECT_EQ(recorder.flags, (std::vector<ULONG>{0x40008, 0x30007}));
        sListener = nullptr;
    }
    // The listener's end gave the keys back.
    EXPECT_TRUE(RegisterHotKey(window, 1, MOD_CONTROL | MOD_SHIFT, 'H'));
    EXPECT_TRUE(RegisterHotKey(window, 2, MOD_ALT, VK_F7));
    UnregisterHotKey(window, 1);
    UnregisterHotKey(window, 2);
    DestroyWindow(window);
}
