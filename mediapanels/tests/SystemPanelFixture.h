#pragma once

// What the audio, video and export panel tests add to PanelTest.h: the real media system registry, built
// over a registry store of the test's own once the test has put its devices in, a window to hold the
// panels, and the states of a panel's real controls, found by id.

#include "PanelTest.h"

#include "graphkit/DirectShowSystem.h"
#include "graphkit/WindowsMediaSystem.h"

#include "ui/afx/Frame.h"
#include "ui/CommCtrl.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace paneltest
{
class SystemPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHost = MakeHost(700, 500);
        ASSERT_NE(mHost, nullptr);
    }
    void TearDown() override
    {
        ClearPromptResponder();
        if (mHost && mHost->m_hWnd)
            mHost->DestroyWindow(); // frees itself
        mHost = nullptr;
        mSystem.reset();
    }

    // The machine's registry: compressors, devices, type tables; with the Windows Media profiles.
    void MakeSystem(bool windowsMedia = false)
    {
        if (windowsMedia)
            mSystem = std::make_unique<CWindowsMediaSystem>();
        else
            mSystem = std::make_unique<CDirectShowSystem>();
    }

    CTemporaryHome mHome;
    std::unique_ptr<CDirectShowSystem> mSystem;
    CFrameWnd* mHost = nullptr;
};

// Types the text into the field and commits it with Enter, as a user does.
inline void TypeAndEnter(HWND field, const char* text)
{
    ::SetFocus(field);
    ::SendMessage(field, EM_SETSEL, 0, -1);
    TestTypeText(field, text);
    TestPressKey(field, VK_RETURN);
}
// A click on the tab of that index, as a user chooses it.
inline bool ClickTab(HWND tabs, int index)
{
    RECT item = {};
    if (!::SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return false;
    return TestClickAt(tabs, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

// A click in the slider's groove at that share of its width.
inline bool ClickSlider(HWND slider, double share)
{
    RECT area = {};
    ::GetClientRect(slider, &area);
    return TestClickAt(slider, static_cast<int>(area.right * share), area.bottom / 2);
}

// The child window of the parent (directly or below it) that holds the control: the panel or page it is on.
inline HWND PanelWith(HWND parent, int id)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (::GetDlgItem(child, id))
            return child;
        if (HWND inner = PanelWith(child, id))
            return inner;
    }
    return nullptr;
}

} // namespace paneltest
