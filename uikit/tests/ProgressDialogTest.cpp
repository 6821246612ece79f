#include "uikit/ProgressDialog.h"
#include "uikit/Resource.h"

#include "uikit/tests/MainWindowTest.h"
#include "uikit/tests/WindowTest.h"

#include "corekit/Listener.h"
#include "corekit/ProgressAction.h"
#include "corekit/StringBuffer.h"
#include "ui/afx/App.h"
#include "ui/afx/Frame.h"

#include <gtest/gtest.h>

#include <string>

using namespace windowtest;

namespace
{
class CTestAction : public CProgressAction
{
public:
    char* GetText() override
    {
        ++reads;
        return UStringBuffer::Text(text.c_str());
    }
    double GetProgress() override { return progress; }
    CProgressAction* GetChildAction() override { return child; }

    std::string text;
    double progress = 0;
    CProgressAction* child = nullptr;
    int reads = 0;
};

class CCancelCounter : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageProgressCancelled)
        {
            ++count;
            sender = a;
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
    int count = 0;
    const void* sender = nullptr;
};

// Counts the texts a control is given.
int sSetTexts = 0;
WNDPROC sStaticProc = nullptr;
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++sSetTexts;
    return CallWindowProc(sStaticProc, hwnd, message, wParam, lParam);
}

// Timers tick on the application's main window.
class ProgressDialogTest : public CMainWindowTest
{
protected:
    static int Position(HWND dialog, int bar)
    {
        return (int)SendDlgItemMessage(dialog, bar, PBM_GETPOS, 0, 0);
    }
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
};
} // namespace

TEST_F(ProgressDialogTest, TicksShowTheActionsTextAndRoundedFraction)
{
    CTestAction action;
    action.text = "Converting clip.avi... Estimated time left: 1 min";
    action.progress = 0.25;
    CProgressDialog dialog;
    dialog.SetAction(&action);
    dialog.Start();
    HWND window = dialog.GetSafeHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Text(window), "Progress");
    TestProcessEvents(350);
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_TEXT), action.text);
    EXPECT_EQ(Position(window, IDC_PROGRESS_BAR), 25);
    // About one read every 100 ms (a loaded machine may stretch the periods).
    EXPECT_GE(action.reads, 1);
    EXPECT_LE(action.reads, 5);
    Grab(window, "progress");

    struct Case
    {
        double fraction;
        int position;
    } cases[] = {{0.996, 100}, {0.994, 99}, {0.0, 0}, {0.005, 1}, {0.5, 50}, {1.0, 100}};
    for (const Case& c : cases)
    {
        action.progress = c.fraction;
        dialog.UpdateProgress();
        EXPECT_EQ(Position(window, IDC_PROGRESS_BAR), c.position) << c.fraction;
    }
    dialog.End();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 0);
}

TEST_F(ProgressDialogTest, TheDetailLineShowsOnlyWhileTheActionHasOne)
{
    CTestAction child;
    child.text = "Pass 2 of 2";
    child.progress = 0.75;
    CTestAction action;
    action.text = "Converting clip.avi...";
    CProgressDialog dialog;
    dialog.SetAction(&action);
    dialog.Start();
    HWND window = dialog.GetSafeHwnd();
    dialog.UpdateProgress();
    EXPECT_FALSE(Visible(window, IDC_DETAIL_TEXT));
    EXPECT_FALSE(Visible(window, IDC_DETAIL_BAR));

    action.child = &child;
    dialog.UpdateProgress();
    EXPECT_TRUE(Visible(window, IDC_DETAIL_TEXT));
    EXPECT_TRUE(Visible(window, IDC_DETAIL_BAR));
    EXPECT_EQ(ItemText(window, IDC_DETAIL_TEXT), "Pass 2 of 2");
    EXPECT_EQ(Position(window, IDC_DETAIL_BAR), 75);
    Grab(window, "progress-detail");

    action.child = nullptr;
    dialog.UpdateProgress();
    EXPECT_FALSE(Visible(window, IDC_DETAIL_TEXT));
    EXPECT_FALSE(Visible(window, IDC_DETAIL_BAR));
    EXPECT_EQ(ItemText(window, IDC_DETAIL_TEXT), "");
    EXPECT_EQ(Position(window, IDC_DETAIL_BAR), 0);
    dialog.End();
}

TEST_F(ProgressDialogTest, CancelBroadcastsEachTimeAndStopsTheTicksButLeavesTheDialogOpen)
{
    CTestAction action;
    action.text = "Converting";
    CProgressDialog dialog;
    CCancelCounter owner;
    dialog.AddListener(&owner);
    dialog.SetAction(&action);
    dialog.Start();
    HWND window = dialog.GetSafeHwnd();
    Click(window, IDCANCEL);
    EXPECT_EQ(owner.count, 1);
    EXPECT_EQ(owner.sender, &dialog);
    int reads = action.reads;
    TestProcessEvents(300);
    EXPECT_EQ(action.reads, reads); // the timer stopped with the first Cancel
    EXPECT_TRUE(IsWindowVisible(window));
    // The second Cancel, Escape and the close box all broadcast again.
    Click(window, IDCANCEL);
    TestPressKey(GetDlgItem(window, IDCANCEL), VK_ESCAPE);
    SendMessage(window, WM_CLOSE, 0, 0);
    TestProcessEvents();
    EXPECT_EQ(owner.count, 4);
    EXPECT_TRUE(IsWindow(window));
    dialog.End();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(owner.count, 4);
}

TEST_F(ProgressDialogTest, StartingAgainKeepsOneTimerAndTextsAreSetOnlyWhenTheyChange)
{
    CTestAction action;
    action.text = "Converting";
    CProgressDialog dialog;
    // Ended before it ever started: only the timer stops.
    dialog.End();
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);

    // Without an action the ticks show nothing.
    dialog.Start();
    TestProcessEvents(250);
    EXPECT_EQ(ItemText(dialog.GetSafeHwnd(), IDC_PROGRESS_TEXT), "");

    dialog.SetAction(&action);
    dialog.Start();
    dialog.Start();
    EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 1);
    HWND text = GetDlgItem(dialog.GetSafeHwnd(), IDC_PROGRESS_TEXT);
    sSetTexts = 0;
    sStaticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    TestProcessEvents(550);
    EXPECT_GE(action.reads, 2);
    EXPECT_LE(action.reads, 7); // one timer, not two
    EXPECT_EQ(sSetTexts, 1);
    SetWindowLongPtr(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sStaticProc));

    // Started again after End: a new window that ticks.
    dialog.End();
    action.reads = 0;
    dialog.Start();
    TestProcessEvents(250);
    EXPECT_GE(action.reads, 1);
    EXPECT_EQ(ItemText(dialog.GetSafeHwnd(), IDC_PROGRESS_TEXT), "Converting");
    dialog.End();
}
