// The administrator base over stages of the runtime's test filters: the build template and its undoing
// in order, a failed build leaving nothing, stop and rewind, and the completion that reaches the task's
// owner through the video window, also when the owner releases or deletes the task meanwhile.

#include "GraphFixture.h"

#include "graphkit/DirectShowAdministrator.h"
#include "graphkit/DirectShowWindow.h"
#include "graphkit/InputStage.h"
#include "graphkit/OutputFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CLog = std::vector<std::string>;

class CTestInputStage : public CInputStage
{
public:
    CTestInputStage(CDirectShowGraph* graph, CLog& log, int frames)
        : CInputStage(graph), mLog(log), mFrames(frames), mSource(graph, "Source")
    {
    }
    ~CTestInputStage() override { mLog.push_back("input deleted"); }
    bool MakeFilters() override { return true; }
    bool CreateFilters() override
    {
        if (!mSource.Create())
            return false;
        mSource.AddFrames(u"Output", mFrames);
        return true;
    }
    bool ConnectFilters() override { return true; }
    void DisconnectFilters() override { mLog.push_back("input disconnected"); }
    void Release() override
    {
        mLog.push_back("input released");
        mSource.Release();
    }
    CFilterPin* GetVideoPin() override { return mSource.GetOutputPin(); }

private:
    CLog& mLog;
    int mFrames;
    CTestSourceFilter mSource;
};

class CTestOutputStage : public COutputFilter
{
public:
    CTestOutputStage(CDirectShowGraph* graph, CLog& log)
        : COutputFilter(graph), mLog(log), mSink(graph, "Sink")
    {
    }
    ~CTestOutputStage() override { mLog.push_back("output deleted"); }
    bool CreateFilters() override { return mSink.Create(); }
    bool Connect(CFilterPin* video, CFilterPin* audio) override
    {
        return !audio && video && video->Connect(mSink.GetInputPin(), nullptr);
    }
    void Disconnect() override
    {
        mLog.push_back("output disconnected");
        mSink.GetInputPin()->Disconnect();
    }
    void Release() override
    {
        mLog.push_back("output released");
        mSink.Release();
    }

private:
    CLog& mLog;
    CTestSinkFilter mSink;
};

class CTestAdministrator : public CDirectShowAdministrator
{
public:
    explicit CTestAdministrator(int frames = 5) : mFrames(frames) {}
    // As every level of a task: the stages go before the log they write to.
    ~CTestAdministrator() override { CDirectShowAdministrator::Release(); }
    bool CreateInputFilters() override
    {
        mInputStage = new CTestInputStage(mGraph, log, mFrames);
        return mInputStage->Create();
    }
    bool CreateOutputFilters() override
    {
        if (failOutput)
            return false;
        mOutputStage = new CTestOutputStage(mGraph, log);
        return mOutputStage->Create();
    }

    CLog log;
    bool failOutput = false;

private:
    int mFrames;
};

class AdministratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mWindow.CreateEx(0, nullptr, "Events", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr));
    }
    void TearDown() override { mWindow.DestroyWindow(); }

    CDirectShowWindow mWindow;
};
} // namespace

TEST_F(AdministratorTest, CreateBuildsFromNothingAndReleaseUndoesInOrder)
{
    CTestAdministrator task;
    // Nothing built: nothing to stop, play or undo.
    EXPECT_TRUE(task.IsStopped());
    EXPECT_FALSE(task.IsPlaying());
    EXPECT_FALSE(task.IsPaused());
    EXPECT_FALSE(task.Play());
    EXPECT_FALSE(task.Pause());
    EXPECT_FALSE(task.Stop());
    task.Release();
    EXPECT_TRUE(task.log.empty());

    task.SetVideoWindow(&mWindow);
    ASSERT_TRUE(task.Create());
    CDirectShowGraph* first = task.GetGraph();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetVideoWindow(), &mWindow);
    EXPECT_TRUE(task.IsStopped());
    EXPECT_TRUE(task.log.empty());

    // A second Create first undoes the first task completely.
    ASSERT_TRUE(task.Create());
    EXPECT_EQ(task.log, (CLog{"output disconnected", "input disconnected", "output released",
                              "output deleted", "input released", "input deleted"}));
    EXPECT_EQ(mWindow.GetGraph(), task.GetGraph());
    task.log.clear();
    task.Release();
    EXPECT_EQ(task.GetGraph(), nullptr);
    EXPECT_EQ(task.GetInputStage(), nullptr);
    EXPECT_EQ(task.GetOutputStage(), nullptr);
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
    EXPECT_EQ(task.log.size(), 6u);
}

TEST_F(AdministratorTest, AFailedBuildLeavesNothing)
{
    CTestAdministrator task;
    task.SetVideoWindow(&mWindow);
    task.failOutput = true;
    EXPECT_FALSE(task.Create());
    EXPECT_EQ(task.GetGraph(), nullptr);
    EXPECT_EQ(task.GetInputStage(), nullptr);
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
    EXPECT_EQ(task.log, (CLog{"input disconnected", "input released", "input deleted"}));
}

TEST_F(AdministratorTest, StopRewindsOnlyATaskThatRan)
{
    CTestAdministrator task(100000);
    ASSERT_TRUE(task.Create());
    CRecorder recorder;
    task.AddListener(&recorder);
    EXPECT_FALSE(task.Stop());
    ASSERT_TRUE(task.Pause());
    EXPECT_TRUE(task.IsPaused());
    ASSERT_TRUE(task.Play());
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            double seconds = 0;
            return task.GetGraph()->GetPosition(seconds) && seconds > 0;
        }));
    ASSERT_TRUE(task.Stop());
    double position = -1;
    ASSERT_TRUE(task.GetGraph()->GetPosition(position));
    EXPECT_EQ(position, 0);
    // Each change of state reaches the owner with the task and its graph.
    ASSERT_EQ(recorder.Count(MessageGraphStateChanged), 3);
    EXPECT_EQ(recorder.messages.back().a, &task);
    EXPECT_EQ(recorder.messages.back().b, task.GetGraph());
}

TEST_F(AdministratorTest, TheCompletionStopsTheTaskAndReachesItsOwner)
{
    CTestAdministrator task;
    task.SetVideoWindow(&mWindow);
    ASSERT_TRUE(task.Create());
    CRecorder recorder;
    task.AddListener(&recorder);
    task.GetGraph()->TurnOffReferenceClock();
    ASSERT_TRUE(task.Play());
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(MessageGraphComplete) == 1; }));
    const CRecorder::SMessage& complete = recorder.messages.back();
    EXPECT_EQ(complete.a, &task);
    EXPECT_EQ(complete.b, task.GetGraph());
    EXPECT_TRUE(task.IsStopped());
    double position = -1;
    ASSERT_TRUE(task.GetGraph()->GetPosition(position));
    EXPECT_EQ(position, 0);
}

TEST_F(AdministratorTest, TheOwnerMayReleaseOrDeleteTheTaskInsideTheCompletion)
{
    for (bool deleteTask : {false, true})
    {
        SCOPED_TRACE(deleteTask);
        auto* task = new CTestAdministrator;
        task->SetVideoWindow(&mWindow);
        ASSERT_TRUE(task->Create());
        CRecorder recorder;
        bool done = false;
        recorder.onMessage = [&](LONG msg, const void*, const void*)
        {
            if (msg != MessageGraphComplete)
                return;
            done = true;
            if (deleteTask)
            {
                delete task;
                task = nullptr;
            }
            else
                task->Release();
        };
        task->AddListener(&recorder);
        task->GetGraph()->TurnOffReferenceClock();
        ASSERT_TRUE(task->Play());
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_EQ(mWindow.GetGraph(), nullptr);
        if (task)
        {
            EXPECT_EQ(task->GetGraph(), nullptr);
            delete task;
        }
    }
}

TEST_F(AdministratorTest, ATaskWithoutAWindowNeverHearsOfItsCompletion)
{
    CTestAdministrator task;
    ASSERT_TRUE(task.Create());
    CRecorder recorder;
    task.AddListener(&recorder);
    task.GetGraph()->TurnOffReferenceClock();
    ASSERT_TRUE(task.Play());
    IMediaEventEx* events = nullptr;
    task.GetGraph()->GetGraph()->QueryInterface(IID_PPV_ARGS(&events));
    LONG code = 0;
    EXPECT_EQ(events->WaitForCompletion(5000, &code), S_OK);
    events->Release();
    TestProcessEvents(50);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 0);
    EXPECT_TRUE(task.IsPlaying());
}
