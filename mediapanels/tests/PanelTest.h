#pragma once

// What the panel tests share: a top-level window to hold controls made on the fly, the texts controls
// show, and a temporary per-user folder for the settings the media system reads and writes.

#include "ui/afx/Controls.h"
#include "ui/afx/Frame.h"
#include "ui/afx/String.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace paneltest
{
// A top-level window; it frees itself when destroyed.
inline CFrameWnd* MakeHost(int width = 500, int height = 400)
{
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Panels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height)))
        return nullptr;
    TestProcessEvents();
    return frame;
}

inline std::string TextOf(const CWnd& control)
{
    CString text;
    control.GetWindowText(text);
    return std::string(text);
}

inline std::vector<std::string> EntriesOf(const CComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString text;
        combo.GetLBText(i, text);
        entries.emplace_back(text);
    }
    return entries;
}

// The selected entry's text, or "" with nothing selected.
inline std::string SelectedOf(const CComboBox& combo)
{
    int index = combo.GetCurSel();
    if (index < 0)
        return "";
    CString text;
    combo.GetLBText(index, text);
    return std::string(text);
}

inline bool IsShown(const CWnd& control)
{
    return (control.GetStyle() & WS_VISIBLE) != 0;
}

// Typed into the control and committed with Enter, as a user does.
inline void TypeAndCommit(CWnd& control, const char* text)
{
    control.SetWindowText("");
    SetFocus(control.m_hWnd);
    TestTypeText(control.m_hWnd, text);
    TestPressKey(control.m_hWnd, VK_RETURN);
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
} // namespace paneltest
