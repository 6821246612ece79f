#pragma once

// What the panel and list tests share: a top-level window to hold what is tested, the test media, the
// texts controls show, the inputs a user gives to combos and entry fields, and a temporary per-user folder
// for the settings the media system reads and writes.

#include "uikit/Panel.h"

#include "ui/afx/Controls.h"
#include "ui/afx/Frame.h"
#include "ui/afx/String.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace paneltest
{
inline std::string Media(const char* name)
{
    const char* folder = std::getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + name;
}

// A top-level window; it frees itself when destroyed.
inline CFrameWnd* MakeHost(int width = 500, int height = 400)
{
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Panels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height)))
        return nullptr;
    TestProcessEvents();
    return frame;
}

// The control of a panel or dialog by id.
inline HWND Item(CWnd& window, int id)
{
    return ::GetDlgItem(window.m_hWnd, id);
}

inline std::string TextOfItem(HWND window)
{
    std::string text(static_cast<size_t>(std::max(::GetWindowTextLength(window), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The window's own visible flag, whatever its parents show.
inline bool Shown(HWND window)
{
    return (::GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

inline bool Enabled(HWND window)
{
    return ::IsWindowEnabled(window) != FALSE;
}

inline bool Checked(HWND button)
{
    return ::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline std::string TextOf(const CWnd& control)
{
    return TextOfItem(control.m_hWnd);
}

// A combo box's entries, and the selected one's text ("" without a selection).
inline std::string EntryOf(HWND combo, int index)
{
    const LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

inline std::vector<std::string> Entries(HWND combo)
{
    std::vector<std::string> texts;
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        texts.push_back(EntryOf(combo, i));
    return texts;
}

inline std::string Selected(HWND combo)
{
    const int index = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
    return index < 0 ? std::string() : EntryOf(combo, index);
}

inline std::vector<std::string> EntriesOf(const CComboBox& combo)
{
    return Entries(combo.m_hWnd);
}

inline std::string SelectedOf(const CComboBox& combo)
{
    return Selected(combo.m_hWnd);
}

inline std::string SelectedText(HWND combo)
{
    return Selected(combo);
}

inline bool IsShown(const CWnd& control)
{
    return Shown(control.m_hWnd);
}

// Typed into the control and committed with Enter, as a user does.
inline void TypeAndCommit(CWnd& control, const char* text)
{
    control.SetWindowText("");
    SetFocus(control.m_hWnd);
    TestTypeText(control.m_hWnd, text);
    TestPressKey(control.m_hWnd, VK_RETURN);
}

// Types the text over the field's (a combo's edit field) and commits it with Enter.
inline void Commit(HWND field, const char* text)
{
    ::SetWindowText(field, text);
    ::SetFocus(field);
    EXPECT_TRUE(TestPressKey(field, VK_RETURN));
}

inline SPromptAnswer Ok()
{
    SPromptAnswer answer;
    answer.result = IDOK;
    return answer;
}

// Makes the panel in the host and shows it.
template <typename T>
T& MakeIn(CWnd* host, T& panel)
{
    EXPECT_TRUE(panel.CreateInWindow(host));
    panel.ShowWindow(SW_SHOW);
    TestProcessEvents();
    return panel;
}

// OSTREL_HOME in a folder of its own for the test's life.
class CTemporaryHome
{
public:
    CTemporaryHome()
    {
        char folder[] = "/tmp/mediapanels-home-XXXXXX";
        EXPECT_NE(::mkdtemp(folder), nullptr);
        mFolder = folder;
        ::setenv("OSTREL_HOME", mFolder.c_str(), 1);
    }
    ~CTemporaryHome()
    {
        ::unsetenv("OSTREL_HOME");
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    CTemporaryHome(const CTemporaryHome&) = delete;
    CTemporaryHome& operator=(const CTemporaryHome&) = delete;
    const std::string& Folder() const { return mFolder; }

private:
    std::string mFolder;
};

// A visible frame window for the panels and lists under test; the prompts' answers are cleared after.
class CPanelHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHost = MakeHost(640, 300);
        ASSERT_NE(mHost, nullptr);
    }
    void TearDown() override
    {
        ClearPromptResponder();
        if (mHost)
            mHost->DestroyWindow(); // frees itself
    }

    void Make(CPanel& panel) { MakeIn(mHost, panel); }

    CFrameWnd* mHost = nullptr;
};
} // namespace paneltest
