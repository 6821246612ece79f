/*
 * Runs the window classes against real windows, menus and device contexts: creation and
 * destruction, message dispatch, subclassing, application start-up and exit, command routing,
 * drawing and tooltips. Small derived classes record what reaches them, and the tests compare
 * those records and the return values. Lifetime matters throughout: frames are made with new and
 * delete themselves when their window is destroyed, while child controls and dialogs here are
 * local objects. Posted messages and timers need a running loop or TestProcessEvents; sent
 * messages are handled before the call returns.
 */
#include "ui/afx/afxwin.h"
#include "ui/TestHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
const UINT kPing = WM_USER + 17;
// The three command ids differ in who handles them: the application, the dialog, and nobody.
const UINT kAppCommand = 0x8100;
const UINT kDialogCommand = 0x8101;
const UINT kUnhandledCommand = 0x8102;

// Logs the messages it receives with their unpacked arguments, so a test can check both dispatch
// and argument order.
class CProbeWnd : public CWnd
{
public:
    std::vector<std::string> mEvents;
    std::vector<std::thread::id> mPingThreads;
    // Returned from OnCreate; -1 makes the window refuse its creation.
    int mCreateResult = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // The window name may be null, and joining a null pointer to a string is undefined.
        mEvents.push_back(std::string("create ") + (cs->lpszName ? cs->lpszName : ""));
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        return mCreateResult;
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CWnd::OnSize(type, cx, cy);
        mEvents.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        mEvents.push_back("timer " + std::to_string(id));
        // Stops the timer on its first tick, so the test can expect exactly one entry however long
        // events are processed.
        KillTimer(id);
    }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        // Records the thread the handler runs on, which need not be the one that posted the
        // message.
        mPingThreads.push_back(std::this_thread::get_id());
        return static_cast<LRESULT>(wParam + lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

int sFramesDestroyed = 0;

// Counts destructor calls, the only way to see that a frame freed itself once its pointer can no
// longer be used.
class CCountedFrame : public CFrameWnd
{
public:
    ~CCountedFrame() override { ++sFramesDestroyed; }
};

// Takes one message for itself and leaves the rest to the button it subclasses.
class CSubclassedButton : public CButton
{
public:
    int mPings = 0;

protected:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        ++mPings;
        // A value the plain button does not return for this message, so the result shows who
        // answered.
        return 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubclassedButton, CButton)
ON_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    explicit CTestApp(BOOL initResult) : CWinApp("AfxTestApp"), mInitResult(initResult) {}
    // Start-up takes one of three ways: with a frame, the loop runs until the frame closes; with
    // TRUE and no frame, a quit message with code 3 is already waiting when the loop starts; with
    // FALSE, the loop is never entered.
    BOOL InitInstance() override
    {
        mEvents.push_back("init");
        if (mWithFrame)
        {
            // The loop ends when the main window goes.
            CFrameWnd* frame = new CFrameWnd;
            frame->Create(nullptr, "Main");
            m_pMainWnd = frame;
            // Posted rather than sent, so the close is handled only once the message loop runs.
            frame->PostMessage(WM_CLOSE);
        }
        else if (mInitResult)
            ::PostQuitMessage(3);
        return mInitResult;
    }
    int Run() override
    {
        mEvents.push_back("run");
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        mEvents.push_back("exit");
        // Adding 10 shows that the process result passes through here: quit code 3 becomes 13, and
        // 0 becomes 10.
        return CWinApp::ExitInstance() + 10;
    }
    std::vector<std::string> mEvents;
    BOOL mEnableApp = FALSE;
    bool mWithFrame = false;

protected:
    afx_msg void OnAppCommand() { mEvents.push_back("app command"); }
    // Enabling follows a flag, so a test can switch the command on and off between messages.
    afx_msg void OnUpdateAppCommand(CCmdUI* state) { state->Enable(mEnableApp); }
    DECLARE_MESSAGE_MAP()

private:
    BOOL mInitResult;
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(kAppCommand, OnAppCommand)
ON_UPDATE_COMMAND_UI(kAppCommand, OnUpdateAppCommand)
END_MESSAGE_MAP()

const SDialogControl kPanelControls[] = {
    {"BUTTON", 1, "OK", 4, 4, 40, 14, BS_PUSHBUTTON | WS_VISIBLE, 0},
};
const SDialogTemplate kPanel = {7201,
                                nullptr,
                                DS_SETFONT | WS_POPUP | WS_CAPTION,
                                0,
                                0,
                                0,
                                100,
                                40,
                                nullptr,
                                nullptr,
                                "Panel",
                                8,
                                "MS Sans Serif",
                                kPanelControls,
                                1};
const SResourceTable kTable = {"afxwindowtests", &kPanel, 1,       nullptr, 0,       nullptr, 0,
                               nullptr,          0,       nullptr, 0,       nullptr, 0};

// Handles one command itself; others are left for the route to the application.
class CCommandDialog : public CDialog
{
public:
    std::vector<std::string> mEvents;

protected:
    afx_msg void OnDialogCommand() { mEvents.push_back("dialog command"); }
    afx_msg void OnUpdateDialogCommand(CCmdUI* state) { state->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandDialog, CDialog)
ON_COMMAND(kDialogCommand, OnDialogCommand)
ON_UPDATE_COMMAND_UI(kDialogCommand, OnUpdateDialogCommand)
END_MESSAGE_MAP()
} // namespace

TEST(AfxWindow, MessagesReachTheMapWithTheirArgumentsUnpacked)
{
    // Allocated with new and never deleted here, because the frame deletes itself when its window
    // is destroyed.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CProbeWnd probe;
    // The last argument is the child's control id, read back just below.
    ASSERT_TRUE(probe.Create(nullptr, "probe", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), frame, 77));
    EXPECT_EQ(probe.GetDlgCtrlID(), 77);
    EXPECT_EQ(CWnd::FromHandle(probe.m_hWnd), &probe);
    EXPECT_EQ(probe.GetParent(), frame);

    // Produces the size message for 40x30. Creation may log sizes too, so the test searches for
    // this entry rather than expecting a fixed position.
    probe.MoveWindow(0, 0, 40, 30);
    probe.SetTimer(5, 10);
    TestProcessEvents(200);
    // Stops the test before the indexed access below if too little was logged.
    ASSERT_GE(probe.mEvents.size(), 3u);
    EXPECT_EQ(probe.mEvents[0], "create probe");
    EXPECT_NE(std::find(probe.mEvents.begin(), probe.mEvents.end(), "size 40x30"), probe.mEvents.end());
    EXPECT_EQ(std::count(probe.mEvents.begin(), probe.mEvents.end(), "timer 5"), 1);

    // Posted from other threads, handled on this one, in order per thread.
    std::vector<std::thread> threads;
    // Four threads post 25 messages each, which makes the 100 expected below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&probe]
            {
                for (int i = 0; i < 25; ++i)
                    probe.PostMessage(kPing, 1, 2);
            });
    // All threads have finished posting before events are processed, so no message can arrive
    // late.
    for (std::thread& thread : threads)
        thread.join();
    TestProcessEvents(100);
    EXPECT_EQ(probe.mPingThreads.size(), 100u);
    for (std::thread::id id : probe.mPingThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // A sent message returns the handler's own result, here 3 + 4.
    EXPECT_EQ(probe.SendMessage(kPing, 3, 4), 7);

    frame->DestroyWindow(); // the child goes with it
    // The local object outlives its window, so its handle must have been cleared.
    EXPECT_EQ(probe.m_hWnd, nullptr);
}

TEST(AfxWindow, RefusedCreationAndSelfDeletingFrames)
{
    CProbeWnd refused;
    // Must be set before creation, since OnCreate runs inside CreateEx.
    refused.mCreateResult = -1;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "refused", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(refused.m_hWnd, nullptr);

    sFramesDestroyed = 0;
    CCountedFrame* frame = new CCountedFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Counted"));
    // Kept aside because the frame object is gone once the close has been handled.
    HWND hwnd = frame->m_hWnd;
    // Sent, so the window is destroyed and the object deleted before the next line. The frame
    // pointer must not be used after this.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(sFramesDestroyed, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(AfxWindow, SubclassedControlKeepsItsOwnBehaviour)
{
    // Both windows are made with plain API calls, so the framework has no object for them yet. The
    // child's id, 9, travels in the menu argument, as is usual for child windows.
    HWND parent =
        CreateWindowEx(0, "#32770", "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND check = CreateWindowEx(0, "BUTTON", "check", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 80, 20, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(9)), nullptr, nullptr);
    ASSERT_NE(check, nullptr);
    // Windows the framework did not make get a temporary wrapper, the same one each time.
    CWnd* temporary = CWnd::FromHandle(check);
    EXPECT_EQ(CWnd::FromHandle(check), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(check), nullptr);

    CSubclassedButton button;
    // Finds the child by its id and attaches the object to it. From here on the handle maps to
    // this object instead of the temporary wrapper.
    ASSERT_TRUE(button.SubclassDlgItem(9, CWnd::FromHandle(parent)));
    EXPECT_EQ(CWnd::FromHandle(check), &button);
    EXPECT_EQ(button.SendMessage(kPing), 5);
    EXPECT_EQ(button.mPings, 1);
    // What the subclass leaves alone goes on to the button's own procedure.
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(button.GetCheck(), BST_CHECKED);
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, "check");

    // Gives the handle back without destroying the window. The ping then gets 0 and the counter
    // stays at 1, but the check mark remains because the control itself holds it.
    EXPECT_EQ(button.UnsubclassWindow(), check);
    EXPECT_EQ(SendMessage(check, kPing, 0, 0), 0);
    EXPECT_EQ(button.mPings, 1);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(parent);
}

TEST(AfxWindow, EntryPointSkipsTheLoopWhenInitialisationFails)
{
    {
        // Each application lives in its own block: constructing it makes it the current one, and
        // leaving the block clears that before the next is made.
        CTestApp app(FALSE);
        EXPECT_EQ(AfxGetApp(), &app);
        // Initialisation fails, so Run is skipped, but ExitInstance still runs and gives 0 + 10.
        EXPECT_EQ(AfxWinMain(0, nullptr), 10);
        EXPECT_EQ(app.mEvents, (std::vector<std::string>{"init", "exit"}));
        EXPECT_STREQ(AfxGetAppName(), "AfxTestApp");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app(TRUE);
        // The quit code 3 comes out of the loop and ExitInstance adds 10.
        EXPECT_EQ(AfxWinMain(0, nullptr), 13);
        EXPECT_EQ(app.mEvents, (std::vector<std::string>{"init", "run", "exit"}));
    }
    {
        CTestApp app(TRUE);
        app.mWithFrame = true;
        // Closing the main window ends the loop with code 0, so the result is 10. The application
        // must also have dropped its pointer to the deleted frame.
        EXPECT_EQ(AfxWinMain(0, nullptr), 10);
        EXPECT_EQ(app.mEvents, (std::vector<std::string>{"init", "run", "exit"}));
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
}

TEST(AfxWindow, DialogCommandsGoOnToTheApplicationAndUpdateTheirMenuItems)
{
    // Makes the dialog template known, so that Create can find it by its id 7201.
    RegisterResourceModule(&kTable, FALSE);
    CTestApp app(FALSE);
    CCommandDialog dialog;
    ASSERT_TRUE(dialog.Create(7201u));

    // The dialog handles its own command. The ones it has no entry for go on to the application.
    SendMessage(dialog.m_hWnd, WM_COMMAND, kDialogCommand, 0);
    // A command its update handler disables does not run.
    SendMessage(dialog.m_hWnd, WM_COMMAND, kAppCommand, 0);
    // The same command now runs, so the application logs one entry for the two times it was sent.
    app.mEnableApp = TRUE;
    SendMessage(dialog.m_hWnd, WM_COMMAND, kAppCommand, 0);
    app.mEnableApp = FALSE;
    SendMessage(dialog.m_hWnd, WM_COMMAND, kUnhandledCommand, 0);
    EXPECT_EQ(dialog.mEvents, std::vector<std::string>{"dialog command"});
    EXPECT_EQ(app.mEvents, std::vector<std::string>{"app command"});

    // Opening a popup runs each item's update handler along the same route.
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, kAppCommand, "App");
    popup.AppendMenu(MF_STRING, kDialogCommand, "Dialog");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, kUnhandledCommand, "Nobody");
    struct Case
    {
        BOOL enableApp;
        bool appGrayed;
    } cases[] = {{FALSE, true}, {TRUE, false}};
    // The same popup is opened twice with the flag changed, so the item must first be grayed and
    // then enabled again.
    for (const Case& c : cases)
    {
        app.mEnableApp = c.enableApp;
        SendMessage(dialog.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
        EXPECT_EQ((popup.GetMenuState(kAppCommand, MF_BYCOMMAND) & MF_GRAYED) != 0, c.appGrayed);
        // The dialog's update handler sets the check, while the application's handler decides the
        // other item's gray state.
        EXPECT_TRUE(popup.GetMenuState(kDialogCommand, MF_BYCOMMAND) & MF_CHECKED);
        // A dialog leaves items without handlers as they are.
        EXPECT_FALSE(popup.GetMenuState(kUnhandledCommand, MF_BYCOMMAND) & MF_GRAYED);
    }
}

TEST(AfxGdi, MemoryDcDrawsIntoItsBitmap)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 6, 1, 32, nullptr));
    BITMAP info = {};
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 6);
    // The previous bitmap is kept so that it can be selected back before the local bitmap and
    // context are destroyed.
    CBitmap* old = dc.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);

    dc.FillSolidRect(0, 0, 8, 6, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(10, 20, 30));
    // The background colour is the caller's again afterwards.
    dc.SetBkColor(RGB(1, 1, 1));
    dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 1, 1));

    // Right and bottom lie outside the rectangle, so the frame covers x from 1 to 6 and y from 1
    // to 4: its right edge is at x = 6 and its bottom edge at y = 4.
    dc.Draw3dRect(CRect(1, 1, 7, 5), RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255)); // top left
    EXPECT_EQ(dc.GetPixel(5, 1), RGB(255, 255, 255)); // top edge
    EXPECT_EQ(dc.GetPixel(6, 2), RGB(0, 0, 0));       // right edge
    EXPECT_EQ(dc.GetPixel(3, 4), RGB(0, 0, 0));       // bottom edge
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(10, 20, 30));    // inside untouched

    CBrush brush(RGB(0, 0, 255));
    dc.FillRect(CRect(2, 2, 4, 4), &brush);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    // Asking twice for the same handle must give the same wrapper object.
    EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(brush.m_hObject)),
              CBrush::FromHandle(static_cast<HBRUSH>(brush.m_hObject)));
    dc.SelectObject(old);
}

namespace
{
class CTipOwner : public CFrameWnd
{
public:
    // Returns -1 while no tooltip exists, which keeps that case apart from a tooltip without
    // tools.
    int ToolCount() const { return mToolTip ? mToolTip->GetToolCount() : -1; }
    // Mutable because the hit test that fills it is const.
    mutable std::vector<CPoint> mHitPoints;

protected:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override
    {
        mHitPoints.push_back(point);
        // The base class does the real search; this override only records the point it was asked
        // about.
        return CFrameWnd::OnToolHitTest(point, info);
    }
};
} // namespace

TEST(AfxWindow, ToolTipsFindTheToolUnderTheMouse)
{
    CTipOwner* owner = new CTipOwner;
    ASSERT_TRUE(owner->Create(nullptr, "Tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 120)));
    CButton child;
    ASSERT_TRUE(
        child.Create("Tool", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 30, 80, 60), owner, 44));
    ASSERT_TRUE(owner->EnableToolTips());
    // Enabling creates the tooltip but adds no tools; a tool is added only when the mouse finds
    // one.
    EXPECT_EQ(owner->ToolCount(), 0);

    // Input on the child is hit-tested in the owner's client coordinates.
    TestClickAt(child.m_hWnd, 5, 6);
    ASSERT_FALSE(owner->mHitPoints.empty());
    // The child starts at (20, 30), so its point (5, 6) is (25, 36) for the owner.
    EXPECT_EQ(owner->mHitPoints.back(), CPoint(25, 36));
    EXPECT_EQ(owner->ToolCount(), 1);
    // Destroys the child's window too and deletes the owner, so the owner must not be used after
    // this.
    owner->DestroyWindow();
}
