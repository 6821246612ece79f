/*
 * Runs a Win32-style message queue on top of Qt's event loop. A posted message goes into a shared
 * queue and a wake event goes to a dispatcher object on the UI thread; there either a waiting
 * GetMessage takes the message or the dispatcher delivers it. Sent messages bypass the queue: they
 * call the window directly on the UI thread and are handed over to it from other threads.
 * StartMessageQueue must come first, and the thread that first calls InitMessageQueue becomes the
 * UI thread.
 */
#include "ui/user/MessageQueue.h"

#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"
#include "win32/Error.h"
#include "win32/Thread.h"
#include "win32/Time.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#define ERROR_INVALID_THREAD_ID_UI 1444
#define USER_TIMER_MINIMUM_UI 0x0000000A
#define USER_TIMER_MAXIMUM_UI 0x7FFFFFFF

namespace ui
{
namespace
{

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x5A1);

// A timer is known by window and id together; a null window marks a thread timer.
struct STimer
{
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    QTimer* timer = nullptr;
    // True while a WM_TIMER of this timer waits in the queue. Further ticks are dropped meanwhile,
    // so a slow program does not pile them up.
    bool pending = false;
};

// The posted-message queue, the timers, the modal loops and the loop levels that take posted messages. Built
// when the library loads.
struct SQueueState
{
    // Guards the queue, which other threads post to. The other members are used without it.
    std::mutex lock;
    std::deque<MSG> queue;
    std::vector<std::unique_ptr<STimer>> timers;
    // Points to loops on the stack of RunModalLoop, which must remove its entry before returning.
    std::map<HWND, QEventLoop*> modalLoops;
    // Loop levels at which a GetMessage or PeekMessage takes posted messages itself: wake events seen at
    // that level leave the queue alone; in a nested loop started meanwhile they dispatch.
    std::vector<int> takeLevels;
};
SQueueState* sQueueState = nullptr;

// Quit is a flag, not a queue entry, so that messages already posted can be delivered before it.
bool sQuitPending = false;
int sQuitCode = 0;
DWORD sUiThreadId = 0;
UINT_PTR sNextThreadTimerId = 0x7FF0;

// Counts wake events left to a waiting GetMessage or PeekMessage; STakeScope uses it to post
// replacements.
size_t sDeclinedWakes = 0;
thread_local bool tInSendFromOtherThread = false;
DWORD sLastTime = 0;
DWORD sLastPos = 0;

class CDispatcher : public QObject
{
public:
    bool event(QEvent* e) override;
};
CDispatcher* sDispatcher = nullptr;

// How many Qt event loops are running inside each other on this thread. Processing events by hand
// does not raise it; starting a nested loop does.
int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// A null window matches everything, -1 matches messages without a window, and any other value
// matches that window and its children. The message range includes both ends; 0 and 0 mean no
// range.
bool Matches(const MSG& m, HWND hwnd, UINT low, UINT high)
{
    if (hwnd != nullptr && hwnd != (HWND)(LONG_PTR)-1 && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if (hwnd == (HWND)(LONG_PTR)-1 && m.hwnd != nullptr)
        return false;
    if (low == 0 && high == 0)
        return true;
    return m.message >= low && m.message <= high;
}

// Finds the oldest match and copies it out, leaving it in the queue unless remove is set. The lock
// ends with the call, so the message is handled without it.
bool Take(MSG* out, HWND hwnd, UINT low, UINT high, bool remove)
{
    std::lock_guard<std::mutex> lock(sQueueState->lock);
    for (auto it = sQueueState->queue.begin(); it != sQueueState->queue.end(); ++it)
    {
        if (!Matches(*it, hwnd, low, high))
            continue;
        if (out)
            *out = *it;
        if (remove)
            sQueueState->queue.erase(it);
        return true;
    }
    return false;
}

void Wake()
{
    // Without a dispatcher the wake is skipped; InitMessageQueue makes up for it. Posting a Qt
    // event is allowed from any thread.
    if (sDispatcher)
        QCoreApplication::postEvent(sDispatcher, new QEvent(kWakeEvent));
}

void Push(const MSG& m)
{
    {
        // The message must be in the queue before the wake is posted, or the dispatcher could find
        // nothing and leave it lying.
        std::lock_guard<std::mutex> lock(sQueueState->lock);
        sQueueState->queue.push_back(m);
    }
    Wake();
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    // The cursor is asked on the UI thread alone, as it belongs to Qt's GUI side. Messages made
    // elsewhere carry the point 0, 0.
    if (sDispatcher && IsUiThread())
    {
        QPoint p = QCursor::pos();
        m.pt = {p.x(), p.y()};
    }
    return m;
}

bool CDispatcher::event(QEvent* e)
{
    if (e->type() != kWakeEvent)
        return QObject::event(e);
    // If GetMessage waits at level 0, a wake seen at level 0 is left to it. A modal loop started
    // from a handler runs at level 1, so wakes seen there dispatch and the dialog keeps working.
    if (!sQueueState->takeLevels.empty() && sQueueState->takeLevels.back() == LoopLevel())
    {
        ++sDeclinedWakes; // the waiting GetMessage takes it
        return true;
    }
    MSG m;
    // Takes one message per wake, which lets other Qt events run in between. An empty queue is
    // normal, since the message may have been taken or removed already.
    if (Take(&m, nullptr, 0, 0, true))
    {
        if (m.message == WM_QUIT)
        {
            // A quit posted as a message ends the loops like PostQuitMessage.
            PostQuitMessage((int)m.wParam);
            return true;
        }
        DispatchMessage(&m);
    }
    return true;
}

// Marks the current loop level as taking messages itself for as long as the object lives.
struct STakeScope
{
    STakeScope() { sQueueState->takeLevels.push_back(LoopLevel()); }
    ~STakeScope()
    {
        sQueueState->takeLevels.pop_back();
        // Messages left behind need the wakes this scope swallowed.
        size_t left;
        {
            std::lock_guard<std::mutex> lock(sQueueState->lock);
            left = sQueueState->queue.size();
        }
        // One wake per message left is enough, and no more than were swallowed, as the rest are
        // still on their way. Three messages left and five declined give three wakes; three left
        // and one declined give one.
        size_t wakes = std::min(left, sDeclinedWakes);
        sDeclinedWakes = 0;
        for (size_t i = 0; i < wakes; ++i)
            Wake();
    }
};

// The pointer stays valid until the timer is erased, even if the list grows, because the list
// holds pointers to the records.
STimer* FindTimer(HWND hwnd, UINT_PTR id)
{
    for (auto& t : sQueueState->timers)
        if (t->hwnd == hwnd && t->id == id)
            return t.get();
    return nullptr;
}

void RemoveTimerMessages(HWND hwnd, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(sQueueState->lock);
    for (auto it = sQueueState->queue.begin(); it != sQueueState->queue.end();)
        if (it->message == WM_TIMER && it->hwnd == hwnd && it->wParam == id)
            it = sQueueState->queue.erase(it);
        else
            ++it;
}

// Runs a call on the UI thread and waits for it (or for the timeout); the call may outlive the wait.
struct SSendState
{
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    LRESULT result = 0;
};

// Returns false without a dispatcher or when the timeout passes. In the latter case the message is
// still delivered later; its result is dropped.
bool SendAcross(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT* result,
                bool wait)
{
    if (!sDispatcher)
        return false;
    auto state = std::make_shared<SSendState>();
    QMetaObject::invokeMethod(
        sDispatcher,
        [state, hwnd, message, wParam, lParam]()
        {
            LRESULT r = 0;
            // Looked up again on the UI thread, since the window may have gone while the call was
            // queued. The result is then 0 and the waiter is still released.
            if (CWindow* w = FindWindowObject(hwnd); w && !w->destroying)
            {
                // Saved and restored because a handler may run a loop in which another such call
                // arrives; the outer one must still count as a send from another thread
                // afterwards.
                bool saved = tInSendFromOtherThread;
                tInSendFromOtherThread = true;
                r = CallProc(w, message, wParam, lParam);
                tInSendFromOtherThread = saved;
            }
            std::lock_guard<std::mutex> lock(state->lock);
            state->result = r;
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    if (!wait)
        return true;
    // The finished flag is tested before waiting, so a call that completed earlier is not missed.
    std::unique_lock<std::mutex> lock(state->lock);
    if (timeout == INFINITE)
        state->done.wait(lock, [&] { return state->finished; });
    else if (!state->done.wait_for(lock, std::chrono::milliseconds(timeout), [&] { return state->finished; }))
        return false;
    if (result)
        *result = state->result;
    return true;
}

} // namespace

void InitMessageQueue()
{
    if (sDispatcher)
        return;
    sDispatcher = new CDispatcher;
    sUiThreadId = GetCurrentThreadId();
    // Messages posted before the dispatcher existed got no wake, so each gets one now.
    size_t waiting;
    {
        std::lock_guard<std::mutex> lock(sQueueState->lock);
        waiting = sQueueState->queue.size();
    }
    for (size_t i = 0; i < waiting; ++i)
        Wake();
}

DWORD UiThreadId()
{
    return sUiThreadId;
}

// Ticks already queued are not removed here; DispatchMessage ignores them because their timer is
// no longer found.
void KillWindowTimers(HWND hwnd)
{
    for (auto it = sQueueState->timers.begin(); it != sQueueState->timers.end();)
    {
        if ((*it)->hwnd == hwnd)
        {
            delete (*it)->timer;
            it = sQueueState->timers.erase(it);
        }
        else
            ++it;
    }
}

void DropWindowMessages(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(sQueueState->lock);
    for (auto it = sQueueState->queue.begin(); it != sQueueState->queue.end();)
        if (it->hwnd == hwnd)
            it = sQueueState->queue.erase(it);
        else
            ++it;
}

bool IsQuitPending()
{
    return sQuitPending;
}

// Runs until the dialog is gone, being destroyed or ended, or a quit is pending.
void RunModalLoop(HWND dialog)
{
    QEventLoop loop;
    sQueueState->modalLoops[dialog] = &loop;
    for (;;)
    {
        // The state is tested before each run, because leaving the Qt loop is only a signal: if
        // none of these conditions holds, the loop starts again.
        CWindow* w = FindWindowObject(dialog);
        if (!w || w->destroying || w->dialogEnded || sQuitPending)
            break;
        if (loop.exec(QEventLoop::AllEvents) == -1)
        {
            // The thread is quitting its loops: wait for the dialog's end by hand.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
    }
    // The entry must go before the loop object on this stack does.
    sQueueState->modalLoops.erase(dialog);
}

bool IsInModalLoop(HWND dialog)
{
    return sQueueState->modalLoops.count(dialog) != 0;
}

// Only wakes the loop. The dialog must already be marked as ended or destroyed, or RunModalLoop
// carries on.
void EndModalLoop(HWND dialog)
{
    auto found = sQueueState->modalLoops.find(dialog);
    if (found != sQueueState->modalLoops.end())
        found->second->exit(0);
}

} // namespace ui

using namespace ui;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        for (HWND top : TopLevelWindows())
            SendMessage(top, message, wParam, lParam);
        return 0;
    }
    CWindow* w = FindWindowObject(hwnd);
    if (w == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // On the UI thread the window is called at once, ahead of anything posted. Another thread
    // waits without limit, and gets 0 if the window disappears first.
    if (IsUiThread())
        return CallProc(w, message, wParam, lParam);
    LRESULT result = 0;
    SendAcross(hwnd, message, wParam, lParam, INFINITE, &result, true);
    return result;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           PDWORD_PTR result)
{
    if (!IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The timeout has no effect on the UI thread, where the call runs directly to its end.
    if (IsUiThread())
    {
        LRESULT r = SendMessage(hwnd, message, wParam, lParam);
        if (result)
            *result = (DWORD_PTR)r;
        return 1;
    }
    LRESULT r = 0;
    if (!SendAcross(hwnd, message, wParam, lParam, timeout, &r, true))
    {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (result)
        *result = (DWORD_PTR)r;
    return 1;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (IsUiThread())
    {
        SendMessage(hwnd, message, wParam, lParam);
        return TRUE;
    }
    // From another thread the call is queued and not waited for, so TRUE means handed over, not
    // handled.
    return SendAcross(hwnd, message, wParam, lParam, 0, nullptr, false) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        for (HWND top : TopLevelWindows())
            Push(Make(top, message, wParam, lParam));
        return TRUE;
    }
    // A null window is allowed and queues a message that belongs to the thread.
    if (hwnd != nullptr && !IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Push(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero is refused by itself because the UI thread's id is still 0 before InitMessageQueue.
    if (threadId == 0 || threadId != sUiThreadId)
    {
        SetLastError(ERROR_INVALID_THREAD_ID_UI);
        return FALSE;
    }
    Push(Make(nullptr, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // Set before the loops are told to exit, as RunModalLoop reads it to decide whether to stop.
    sQuitPending = true;
    sQuitCode = exitCode;
    for (auto& loop : sQueueState->modalLoops)
        loop.second->exit(0);
    // A program that runs Qt's own loop rather than GetMessage ends it too.
    if (sQueueState->takeLevels.empty() && QCoreApplication::instance() && LoopLevel() > 0 &&
        sQueueState->modalLoops.empty())
        QCoreApplication::exit(exitCode);
    // Gets a GetMessage blocked on Qt events to return and see the flag.
    Wake();
}

BOOL InSendMessage()
{
    return tInSendFromOtherThread ? TRUE : FALSE;
}

// Returns FALSE for a quit and -1 for a null pointer or the wrong thread, so a caller that only
// tests for zero would go on after an error.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (msg == nullptr)
        return -1;
    InitUiApplication();
    if (!IsUiThread())
    {
        SetLastError(ERROR_INVALID_THREAD_ID_UI);
        return -1;
    }
    // From here on, wakes at this level leave the queue to the loop below.
    STakeScope scope;
    for (;;)
    {
        if (Take(msg, hwnd, filterMin, filterMax, true))
        {
            sLastTime = msg->time;
            // Packs the point for GetMessagePos, with x in the low word and y in the high word.
            sLastPos = (DWORD)MAKELONG((WORD)(short)msg->pt.x, (WORD)(short)msg->pt.y);
            if (msg->message == WM_QUIT)
            {
                // Clears the flag as well, so that a posted WM_QUIT and a pending quit are not
                // both reported.
                sQuitPending = false;
                return FALSE;
            }
            return TRUE;
        }
        // Looked at only after the queue has no match, so matching messages posted before the quit
        // come first.
        if (sQuitPending)
        {
            *msg = Make(nullptr, WM_QUIT, (WPARAM)sQuitCode, 0);
            sQuitPending = false;
            return FALSE;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    InitUiApplication();
    if (!IsUiThread())
        return FALSE;
    STakeScope scope;
    // Runs waiting Qt events once, without blocking, so that input and timers can post their
    // messages before the queue is read.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    bool remove = (removeFlags & PM_REMOVE) != 0;
    MSG local;
    if (Take(&local, hwnd, filterMin, filterMax, remove))
    {
        if (msg)
            *msg = local;
        return TRUE;
    }
    if (sQuitPending)
    {
        if (msg)
            *msg = Make(nullptr, WM_QUIT, (WPARAM)sQuitCode, 0);
        // A peek without PM_REMOVE keeps the quit pending for the next call.
        if (remove)
            sQuitPending = false;
        return TRUE;
    }
    return FALSE;
}

BOOL WaitMessage()
{
    InitUiApplication();
    if (!IsUiThread())
        return FALSE;
    {
        // The lock must be released before events are processed, since handlers post messages and
        // would wait for it forever.
        std::lock_guard<std::mutex> lock(sQueueState->lock);
        if (!sQueueState->queue.empty())
            return TRUE;
    }
    STakeScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    // Characters come with the key events already.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    sLastTime = msg->time;
    sLastPos = (DWORD)MAKELONG((WORD)(short)msg->pt.x, (WORD)(short)msg->pt.y);
    if (msg->message == WM_TIMER)
    {
        STimer* timer = FindTimer(msg->hwnd, msg->wParam);
        if (timer == nullptr)
            return 0; // killed meanwhile
        // Reset before the handler runs, so the next tick can be queued during a long handler.
        timer->pending = false;
        // The procedure is called only if it is still the one the message was made with; otherwise
        // the window gets WM_TIMER. The timer is not touched after the call, as the procedure may
        // kill it.
        if (msg->lParam != 0 && (LPARAM)timer->proc == msg->lParam)
        {
            timer->proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            return 0;
        }
    }
    CWindow* w = FindWindowObject(msg->hwnd);
    if (w == nullptr || w->destroying)
        return 0;
    return CallProc(w, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime()
{
    return sLastTime;
}

DWORD GetMessagePos()
{
    return sLastPos;
}

DWORD GetQueueStatus(UINT flags)
{
    std::lock_guard<std::mutex> lock(sQueueState->lock);
    DWORD kinds = 0;
    for (const MSG& m : sQueueState->queue)
        kinds |= m.message == WM_TIMER ? QS_TIMER : QS_POSTMESSAGE;
    kinds &= flags;
    // Both words get the same kinds, since new messages are not told apart from old ones. A queued
    // timer (0x10) and a posted message (0x08) give 0x00180018 if both were asked for.
    return MAKELONG(kinds, kinds);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    InitUiApplication();
    if (!IsUiThread())
    {
        SetLastError(ERROR_INVALID_THREAD_ID_UI);
        return 0;
    }
    if (hwnd != nullptr && !IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // An interval of 0 becomes 10 ms, and the upper limit keeps the value within the int that Qt
    // takes.
    if (elapse < USER_TIMER_MINIMUM_UI)
        elapse = USER_TIMER_MINIMUM_UI;
    if (elapse > USER_TIMER_MAXIMUM_UI)
        elapse = USER_TIMER_MAXIMUM_UI;
    STimer* timer = FindTimer(hwnd, id);
    // A thread timer with an unknown id gets a new one, ignoring the id passed in. The counter is
    // raised first, so the first is 0x7FF1; ids in use are skipped.
    if (hwnd == nullptr && timer == nullptr)
    {
        do
            ++sNextThreadTimerId;
        while (FindTimer(nullptr, sNextThreadTimerId));
        id = sNextThreadTimerId;
    }
    if (timer == nullptr)
    {
        auto record = std::make_unique<STimer>();
        record->hwnd = hwnd;
        record->id = id;
        record->timer = new QTimer(sDispatcher);
        record->timer->setTimerType(Qt::PreciseTimer);
        timer = record.get();
        // Captures the window and id, not the record, and looks the timer up at each tick, so a
        // removed record is not touched.
        QObject::connect(timer->timer, &QTimer::timeout, sDispatcher,
                         [hwnd, id]()
                         {
                             STimer* t = FindTimer(hwnd, id);
                             if (t == nullptr || t->pending)
                                 return;
                             t->pending = true;
                             Push(Make(hwnd, WM_TIMER, id, (LPARAM)t->proc));
                         });
        sQueueState->timers.push_back(std::move(record));
    }
    else
    {
        // Setting an existing timer restarts it, and a tick queued under the old interval or
        // procedure is thrown away.
        timer->pending = false;
        RemoveTimerMessages(hwnd, id);
    }
    timer->proc = proc;
    timer->timer->start((int)elapse);
    // Zero means failure, so a window timer with id 0 reports 1. It is still stored and killed
    // under id 0.
    return (hwnd != nullptr && id == 0) ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    if (!IsUiThread())
        return FALSE;
    for (auto it = sQueueState->timers.begin(); it != sQueueState->timers.end(); ++it)
    {
        if ((*it)->hwnd == hwnd && (*it)->id == id)
        {
            delete (*it)->timer;
            sQueueState->timers.erase(it);
            // Removes a tick already queued, so the program gets none after the timer is killed.
            RemoveTimerMessages(hwnd, id);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

namespace ui
{

// Must run before anything is posted or timed, as the state is used without a check for null.
void StartMessageQueue()
{
    sQueueState = new SQueueState;
}

void StopMessageQueue()
{
    // Kept: the timers own Qt timers, and windows destroyed late kill their timers and end their modal loops
    // here.
    // The record stays reachable through its pointer, so it is not a leak.
}

} // namespace ui
