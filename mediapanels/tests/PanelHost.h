#pragma once

// What the panel and list tests share: a frame window holding what is tested, the test media, and the
// inputs a user gives to combos and entry fields.

#include "uikit/Panel.h"

#include "ui/afx/Frame.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace paneltest
{
inline std::string Media(const char* name)
{
    const char* folder = std::getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + name;
}

inline std::string SelectedText(HWND combo)
{
    int index = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (index < 0)
        return {};
    char text[256] = {};
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Types the text over the field's (a combo's edit field) and commits it with Enter, as a user does.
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

// A visible frame window for the panels and lists under test; the prompts' answers are cleared after.
class CPanelHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHost = new CFrameWnd;
        ASSERT_TRUE(mHost->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 300)));
        TestProcessEvents();
    }
    void TearDown() override
    {
        ClearPromptResponder();
        mHost->DestroyWindow();
    }

    void Make(CPanel& panel)
    {
        ASSERT_TRUE(panel.CreateInWindow(mHost));
        panel.ShowWindow(SW_SHOW);
        TestProcessEvents();
    }

    CFrameWnd* mHost = nullptr;
};
} // namespace paneltest
