// Window objects, message dispatch across threads, the message loop and timers.

#include "ui/TestHook.h"
#include "ui/WinUser.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

// One call of RecordingProc, with its arguments kept as they came so that tests can check both the
// order and the contents of messages.
struct SRecord
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Shared by the windows of the recording class, so a test that reads it clears it first. It has no
// lock: RecordingProc is expected to run on the thread that owns the window, and that same thread
// reads the list.
std::vector<SRecord> sSeen;
QThread* sProcThread = nullptr;

// Notes the call and its thread, then answers. WM_USER + 1 returns twice its wParam, a value a
// sender can recognise as coming from here: 21 gives 42. Everything else gets the default answer,
// which creation needs, since a zero from WM_NCCREATE would stop it.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the default handling, so a message that DefWindowProc sends in turn lands
    // after the one that caused it.
    sSeen.push_back({hwnd, message, wParam, lParam});
    sProcThread = QThread::currentThread();
    if (message == WM_USER + 1)
        return (LRESULT)(wParam * 2);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* RecordingClass()
{
    // A second RegisterClass with the same name would fail, so the flag lets the tests call this
    // function wherever they need the class name.
    static bool sRegistered = false;
    if (!sRegistered)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "UserTestRecording";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        EXPECT_NE(RegisterClass(&wc), 0);
        sRegistered = true;
    }
    return "UserTestRecording";
}

// Picks out one window's messages in arrival order. sSeen mixes parents and children, so a
// sequence for one window has to be filtered first.
std::vector<UINT> Messages(HWND hwnd)
{
    std::vector<UINT> list;
    for (const SRecord& r : sSeen)
        if (r.hwnd == hwnd)
            list.push_back(r.message);
    return list;
}

// Pumps the loop until the condition holds or the time is up.
template <class F>
bool PumpUntil(F done, int milliseconds = 5000)
{
    // The condition is tested before any pumping, so one that already holds returns at once. It is
    // read again only after the queue is drained and Qt's events have run, so a counter may have
    // passed its target by then; conditions on running counts should use >=.
    QElapsedTimer timer;
    timer.start();
    MSG msg;
    while (!done())
    {
        if (timer.elapsed() > milliseconds)
            return false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        TestProcessEvents(5);
    }
    return true;
}

} // namespace

TEST(UserWindowTest, CreationAndDestructionSendTheirMessagesInWindowsOrder)
{
    sSeen.clear();
    HWND top = CreateWindowEx(0, RecordingClass(), "Top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    // For a WS_CHILD window the menu argument carries the control id. GetDlgCtrlID and GetDlgItem
    // below must both give back this 7.
    HWND child = CreateWindowEx(0, RecordingClass(), "Child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, top,
                                (HMENU)7, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Messages(top).front(), (UINT)WM_GETMINMAXINFO);
    std::vector<UINT> childCreation = Messages(child);
    ASSERT_GE(childCreation.size(), 4u);
    EXPECT_EQ(childCreation[0], (UINT)WM_NCCREATE);
    EXPECT_EQ(childCreation[1], (UINT)WM_CREATE);
    EXPECT_EQ(childCreation[2], (UINT)WM_SIZE);
    EXPECT_EQ(childCreation[3], (UINT)WM_MOVE);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_EQ(GetDlgItem(top, 7), child);

    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 40);
    char text[16];
    EXPECT_EQ(GetWindowText(child, text, sizeof(text)), 5);
    EXPECT_STREQ(text, "Child");
    EXPECT_EQ(GetWindowText(child, text, 3), 2); // cut to the buffer
    EXPECT_STREQ(text, "Ch");

    // Drops the creation messages so that the rest of the test sees just what destruction sends.
    sSeen.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // Each entry packs window and message into one number: 100 for the parent or 200 for the
    // child, plus 1 for WM_DESTROY or 2 for WM_NCDESTROY. So 201 is the child's WM_DESTROY.
    std::vector<UINT> order;
    for (const SRecord& r : sSeen)
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.push_back((r.hwnd == top ? 100 : 200) + (r.message == WM_DESTROY ? 1 : 2));
    // WM_DESTROY goes to the parent first; WM_NCDESTROY to the children first.
    EXPECT_EQ(order, (std::vector<UINT>{101, 201, 202, 102}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // A call that still reached RecordingProc would answer 2, so the 0 shows that the dead handle
    // leads nowhere.
    EXPECT_EQ(SendMessage(child, WM_USER + 1, 1, 0), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
}

TEST(UserWindowTest, ChildOfNoWindowAndUnknownClassFail)
{
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The class is a registered one here, which leaves the missing parent as the reason for the
    // failure.
    EXPECT_EQ(
        CreateWindowEx(0, RecordingClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST(UserWindowTest, SendMessageFromAnotherThreadRunsOnTheUiThreadAndWaitsForTheAnswer)
{
    HWND hwnd =
        CreateWindowEx(0, RecordingClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    std::atomic<LRESULT> answer{-1};
    std::atomic<bool> done{false};
    // Creating the window has already set this, so it is reset to make the later check speak for
    // the sent message.
    sProcThread = nullptr;
    std::thread worker(
        [&]
        {
            answer = SendMessage(hwnd, WM_USER + 1, 21, 0);
            done = true;
        });
    // The worker's SendMessage returns only once this thread has handled the message. Joining
    // before pumping would leave both threads waiting for each other.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(sProcThread, QThread::currentThread());
    DestroyWindow(hwnd);
}

TEST(UserWindowTest, PostedMessagesFromTenThreadsAllArriveInOrderPerThread)
{
    HWND hwnd =
        CreateWindowEx(0, RecordingClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    sSeen.clear();
    const int kThreads = 10;
    const int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [hwnd, t]
            {
                for (int i = 0; i < kEach; ++i)
                    EXPECT_TRUE(PostMessage(hwnd, WM_USER + 2, (WPARAM)t, (LPARAM)i));
            });
    // Posting does not wait for the receiver, so the threads can be joined first, with all 2000
    // messages still in the queue.
    for (auto& thread : threads)
        thread.join();
    auto count = [&]
    {
        size_t n = 0;
        for (const SRecord& r : sSeen)
            n += r.message == WM_USER + 2;
        return n;
    };
    EXPECT_TRUE(PumpUntil([&] { return count() == (size_t)(kThreads * kEach); }));
    // Holds for each thread the lParam expected next. The threads may interleave freely; only the
    // order within one thread is checked.
    std::vector<int> next(kThreads, 0);
    for (const SRecord& r : sSeen)
    {
        if (r.message != WM_USER + 2)
            continue;
        // wParam indexes next just below, so a bad value has to end the test here.
        ASSERT_LT(r.wParam, (WPARAM)kThreads);
        EXPECT_EQ(r.lParam, next[r.wParam]) << "thread " << r.wParam;
        // Taken from the message instead of counted up, so one gap gives one failure and not one
        // for each message after it.
        next[r.wParam] = (int)r.lParam + 1;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kEach);
    DestroyWindow(hwnd);
}

TEST(UserWindowTest, GetMessageReturnsPostedMessagesAndEndsWithQuit)
{
    HWND hwnd =
        CreateWindowEx(0, RecordingClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::thread poster(
        [hwnd]
        {
            PostMessage(hwnd, WM_USER + 3, 1, 0);
            PostMessage(hwnd, WM_USER + 3, 2, 0);
            // Posted last and to the thread that owns the window, so both window messages must
            // come out before the loop ends.
            PostThreadMessage(GetWindowThreadProcessId(hwnd, nullptr), WM_QUIT, 5, 0);
        });
    std::vector<WPARAM> got;
    MSG msg;
    // GetMessage returns zero for WM_QUIT but still fills msg, which is why the exit code can be
    // read after the loop.
    while (GetMessage(&msg, nullptr, 0, 0))
    {
        if (msg.message == WM_USER + 3)
            got.push_back(msg.wParam);
        DispatchMessage(&msg);
    }
    poster.join();
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, (WPARAM)5);
    EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));

    PostQuitMessage(3);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, (WPARAM)3);
    DestroyWindow(hwnd);
}

namespace
{

std::vector<qint64> sTicks;
QThread* sTickThread = nullptr;
QElapsedTimer sClock;

// Stores the time since sClock was started and the calling thread. The test resets both sTicks and
// sClock before it sets the timer.
void CALLBACK TickProc(HWND, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER && id != 0)
    {
        sTicks.push_back(sClock.elapsed());
        sTickThread = QThread::currentThread();
    }
}

} // namespace

TEST(UserWindowTest, TimerTicksArriveOnTheUiThreadAtTheAskedPeriod)
{
    HWND hwnd =
        CreateWindowEx(0, RecordingClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    sTicks.clear();
    sClock.start();
    ASSERT_EQ(SetTimer(hwnd, 200, 50, TickProc), (UINT_PTR)200);
    EXPECT_TRUE(PumpUntil([] { return sTicks.size() >= 10; }));
    EXPECT_TRUE(KillTimer(hwnd, 200));
    ASSERT_GE(sTicks.size(), 10u);
    EXPECT_EQ(sTickThread, QThread::currentThread());
    // Ten ticks of 50 ms: never faster than asked, and not wildly slower.
    double period = (double)(sTicks[9] - sTicks[0]) / 9.0;
    // Ten ticks enclose nine gaps. With ticks at 50 to 500 ms this is (500 - 50) / 9 = 50; the
    // lower bound leaves 5 ms for rounding and jitter, the upper one allows for a busy machine.
    EXPECT_GE(period, 45.0);
    EXPECT_LE(period, 150.0);

    size_t seen = sTicks.size();
    TestProcessEvents(150);
    EXPECT_EQ(sTicks.size(), seen); // killed: no more ticks
    EXPECT_FALSE(KillTimer(hwnd, 200));

    // Without a procedure the window gets WM_TIMER with its id.
    sSeen.clear();
    SetTimer(hwnd, 7, 20, nullptr);
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            for (const SRecord& r : sSeen)
                if (r.message == WM_TIMER && r.wParam == 7)
                    return true;
            return false;
        }));
    DestroyWindow(hwnd); // kills its timers
    // DestroyWindow itself sends messages to RecordingProc, so they are cleared before listening
    // for late ticks.
    sSeen.clear();
    TestProcessEvents(60);
    EXPECT_TRUE(sSeen.empty());
}

TEST(UserWindowTest, ABorderedChildKeepsItsEdgesOutOfTheClientArea)
{
    HWND top = CreateWindowEx(0, RecordingClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                              nullptr, nullptr, nullptr);
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 10, 20, 100,
                                50, top, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    RECT client, window;
    GetClientRect(child, &client);
    GetWindowRect(child, &window);
    // The client edge takes 2 pixels on each side: 100 - 4 = 96 and 50 - 4 = 46.
    EXPECT_EQ(client.right, 96);
    EXPECT_EQ(client.bottom, 46);
    EXPECT_EQ(window.right - window.left, 100);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin.x - window.left, 2);
    EXPECT_EQ(origin.y - window.top, 2);
    // AdjustWindowRectEx gives the same outside from the inside.
    RECT outside = client;
    // Grows {0, 0, 96, 46} by the edge to {-2, -2, 98, 48}, which is 100 wide again.
    AdjustWindowRectEx(&outside, WS_CHILD, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(outside.right - outside.left, 100);
    // The edge stays the same at a new size, so the client area becomes 60 - 4 = 56 by 30 - 4 =
    // 26.
    MoveWindow(child, 0, 0, 60, 30, TRUE);
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 56);
    EXPECT_EQ(client.bottom, 26);
    DestroyWindow(top);
}
