#include "uikit/WorkerThread.h"

#include "corekit/Listener.h"
#include "ui/TestHook.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every call and broadcast, with the thread it ran on.
struct SJournal
{
    std::vector<std::string> events;
    std::vector<bool> onUiThread;
    std::thread::id ui = std::this_thread::get_id();
    void Add(const std::string& event)
    {
        events.push_back(event);
        onUiThread.push_back(std::this_thread::get_id() == ui);
    }
};

class CJobWorker : public CWorkerThread
{
public:
    CJobWorker(SJournal& journal, bool* destroyed = nullptr) : mJournal(journal), mDestroyed(destroyed) {}
    ~CJobWorker() override
    {
        if (mDestroyed)
            *mDestroyed = true;
    }
    void ExecuteSelf(LONG param) override
    {
        mJournal.Add("execute " + std::to_string(param));
        Update();
        IndirectBroadcast(4242, nullptr, nullptr);
    }
    void UpdateSelf() override { mJournal.Add("update"); }
    void FinishSelf() override
    {
        mJournal.Add("finish");
        mFinished = true;
        CWorkerThread::FinishSelf();
    }
    std::atomic<bool> mFinished{false};

private:
    SJournal& mJournal;
    bool* mDestroyed;
};

class CWorkerListener : public CListener
{
public:
    explicit CWorkerListener(SJournal& journal) : mJournal(journal) {}
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageThreadStarted)
            mJournal.Add("started");
        else if (msg == MessageThreadFinished)
            mJournal.Add("finished");
        else if (msg == 4242)
            mJournal.Add(a == mWorker && b == nullptr ? "broadcast from worker" : "broadcast");
        else
            return CListener::ListenToMessage(msg, a, b);
        return true;
    }
    const void* mWorker = nullptr;

private:
    SJournal& mJournal;
};

// Runs the UI thread's events until done or about 5 seconds passed.
template <typename Done>
bool PumpUntil(Done done)
{
    DWORD start = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - start > 5000)
            return false;
        TestProcessEvents(5);
    }
    return true;
}
} // namespace

TEST(WorkerThread, JobReachesTheUiThreadOnlyThroughItsDispatcher)
{
    SJournal journal;
    CWorkerListener listener(journal);
    CJobWorker worker(journal);
    worker.SetAutoDelete(false);
    worker.AddListener(&listener);
    listener.mWorker = &worker;
    ASSERT_NE(CWorkerThread::GetDispatcher(), nullptr);

    worker.Execute(17);
    ASSERT_TRUE(PumpUntil([&] { return worker.mFinished.load(); }));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"started", "execute 17", "update",
                                                        "broadcast from worker", "finish", "finished"}));
    EXPECT_EQ(journal.onUiThread, (std::vector<bool>{true, false, true, true, true, true}));
    // Ended without auto delete: still there, with handle and id cleared.
    EXPECT_EQ(worker.GetThreadHandle(), nullptr);
    EXPECT_EQ(worker.GetThreadId(), 0u);
    EXPECT_EQ(worker.GetParam(), 17);
}

TEST(WorkerThread, AutoDeleteFreesTheWorkerAfterItsFinishBroadcast)
{
    SJournal journal;
    CWorkerListener listener(journal);
    bool destroyed = false;
    CJobWorker* worker = new CJobWorker(journal, &destroyed);
    worker->AddListener(&listener);
    worker->Execute(1);
    ASSERT_TRUE(PumpUntil([&] { return destroyed; }));
    ASSERT_FALSE(journal.events.empty());
    EXPECT_EQ(journal.events.back(), "finished");
}

TEST(WorkerThread, OneDispatcherServesAllLiveWorkersAndGoesWithTheLast)
{
    SJournal journal;
    EXPECT_EQ(CWorkerThread::GetDispatcher(), nullptr);
    HWND dispatcherWindow = nullptr;
    {
        CJobWorker first(journal);
        CWorkerThreadDispatcher* dispatcher = CWorkerThread::GetDispatcher();
        ASSERT_NE(dispatcher, nullptr);
        dispatcherWindow = dispatcher->m_hWnd;
        EXPECT_FALSE(IsWindowVisible(dispatcherWindow));
        char title[32] = {};
        GetWindowText(dispatcherWindow, title, sizeof(title));
        EXPECT_STREQ(title, "Threads");
        {
            CJobWorker second(journal);
            EXPECT_EQ(CWorkerThread::GetDispatcher(), dispatcher);
            EXPECT_EQ(CWorkerThread::GetLiveCount(), 2);
        }
        EXPECT_EQ(CWorkerThread::GetDispatcher(), dispatcher);
        EXPECT_TRUE(IsWindow(dispatcherWindow));
    }
    EXPECT_EQ(CWorkerThread::GetDispatcher(), nullptr);
    EXPECT_FALSE(IsWindow(dispatcherWindow));
    EXPECT_EQ(CWorkerThread::GetLiveCount(), 0);
}

TEST(WorkerThread, DispatcherIgnoresANullWorker)
{
    SJournal journal;
    CJobWorker worker(journal);
    HWND hwnd = CWorkerThread::GetDispatcher()->m_hWnd;
    for (UINT message : {WM_THREAD_UPDATE, WM_THREAD_FINISH, WM_THREAD_BROADCAST})
        EXPECT_EQ(SendMessage(hwnd, message, 5, 0), 0);
    EXPECT_TRUE(journal.events.empty());
}
