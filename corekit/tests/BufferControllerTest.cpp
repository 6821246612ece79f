/*
 * Checks how CBufferController alternates between two CDataBuffer objects: one write runs while a
 * second text waits in the other buffer, and a further call blocks until a buffer is free.
 * CTestWriter records the bytes of each started write, which then stays running until the test
 * calls EndWrite or ReachEnd. Immediate mode, writes that fail to start, copying and the detail a
 * CProgressAction takes from its child are covered as well.
 */
#include "corekit/BufferController.h"
#include "corekit/DataBuffer.h"
#include "corekit/ProgressAction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A writer whose writes end when the test says so; it records what each started write carried.
class CTestWriter : public CBufferController
{
public:
    bool Create() override
    {
        mFirst = new CDataBuffer;
        mSecond = new CDataBuffer;
        return true;
    }
    bool ReallyWriteData(CDataBuffer* buffer) override
    {
        // Both the producer thread and the test thread can start writes, as EndWrite hands on a
        // waiting buffer.
        std::lock_guard<std::mutex> guard(lock);
        // A refused write leaves before it is recorded, so Started lists accepted writes only.
        if (failWrites)
            return false;
        // The bytes are copied because the buffer is filled again later.
        started.emplace_back(reinterpret_cast<char*>(buffer->GetBuffer()), buffer->GetBufferSize());
        return CBufferController::ReallyWriteData(buffer);
    }
    std::vector<std::string> Started()
    {
        std::lock_guard<std::mutex> guard(lock);
        return started;
    }
    CDataBuffer* First() const { return mFirst; }
    CDataBuffer* Second() const { return mSecond; }

    std::mutex lock;
    std::vector<std::string> started;
    bool failWrites = false;
};

bool Write(CBufferController& c, const char* text)
{
    return c.WriteData(reinterpret_cast<const unsigned char*>(text), static_cast<ULONG>(strlen(text)));
}

using Texts = std::vector<std::string>;
} // namespace

TEST(DataBuffer, RefusesDataWhileBusy)
{
    CDataBuffer b;
    const unsigned char one[] = {1}, two[] = {2, 2};
    EXPECT_TRUE(b.SetData(one, 1));
    EXPECT_FALSE(b.IsAvailable());
    EXPECT_FALSE(b.SetData(two, 2));
    EXPECT_EQ(b.GetBufferSize(), 1u);
    b.ReleaseData();
    EXPECT_TRUE(b.SetData(two, 2));
    EXPECT_EQ(b.GetBufferSize(), 2u);
    EXPECT_EQ(b.GetBuffer()[1], 2);
}

TEST(BufferController, QueuedWritesWaitForTheRunningOne)
{
    CTestWriter w;
    ASSERT_TRUE(w.Create());
    w.ReachEnd(); // nothing current: nothing happens
    EXPECT_EQ(w.GetCurrentBuffer(), nullptr);

    EXPECT_TRUE(Write(w, "one"));
    // Returns true although the text is only stored; it starts when the first write ends.
    EXPECT_TRUE(Write(w, "two"));
    EXPECT_EQ(w.Started(), (Texts{"one"}));
    EXPECT_EQ(w.GetCurrentBuffer(), w.First());
    EXPECT_FALSE(w.Second()->IsAvailable()); // filled, waiting

    // The third call blocks until the first write ends, then fills the first buffer again.
    std::atomic<bool> returned{false};
    std::thread producer(
        [&]
        {
            EXPECT_TRUE(Write(w, "three"));
            returned = true;
        });
    // Gives a call that failed to block time to set returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(returned);
    w.EndWrite(w.First()); // hands "two" on
    producer.join();
    EXPECT_EQ(w.Started(), (Texts{"one", "two"}));
    // "three" is stored in the freed first buffer but not started, because "two" is now running.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.First()->GetBuffer()), 5), "three");

    w.EndWrite(w.Second()); // hands "three" on
    EXPECT_EQ(w.Started(), (Texts{"one", "two", "three"}));
    w.ReachEnd();
    EXPECT_EQ(w.GetCurrentBuffer(), nullptr);
    EXPECT_TRUE(w.First()->IsAvailable());
    EXPECT_TRUE(w.Second()->IsAvailable());
}

TEST(BufferController, QueuedWriteAfterTheRunningOneEndedStartsAtOnce)
{
    CTestWriter w;
    w.Create();
    Write(w, "one");
    w.EndWrite(w.First());
    // Nothing runs any more, so no later EndWrite would start this text; WriteData has to do it.
    EXPECT_TRUE(Write(w, "two"));
    EXPECT_EQ(w.Started(), (Texts{"one", "two"}));
    EXPECT_EQ(w.GetCurrentBuffer(), w.Second());
}

TEST(BufferController, ImmediateModeHandsEachBufferOnAtOnce)
{
    CTestWriter w;
    w.Create();
    w.SetImmediate(true);
    EXPECT_TRUE(Write(w, "one"));
    EXPECT_TRUE(Write(w, "two"));
    EXPECT_EQ(w.Started(), (Texts{"one", "two"}));
    w.ReachEnd(); // ends the other buffer, which holds data
    EXPECT_TRUE(w.First()->IsAvailable());
    EXPECT_FALSE(w.Second()->IsAvailable());
    // The first buffer was just freed, so this call does not block on the second, which is still
    // busy.
    EXPECT_TRUE(Write(w, "three"));
    EXPECT_EQ(w.Started().back(), "three");
}

TEST(BufferController, WriteThatCannotStartReportsFailure)
{
    CTestWriter none;
    EXPECT_FALSE(Write(none, "no buffers")); // Create never ran

    CTestWriter w;
    w.Create();
    w.failWrites = true;
    // A buffer left busy by the failure would never get an EndWrite, and a later write would wait
    // for it for good.
    EXPECT_FALSE(Write(w, "one"));
    EXPECT_TRUE(w.First()->IsAvailable()); // nobody waits for a write that never started
    w.failWrites = false;
    EXPECT_TRUE(Write(w, "two"));
    EXPECT_EQ(w.Started(), (Texts{"two"}));

    w.SetImmediate(true);
    w.failWrites = true;
    EXPECT_FALSE(Write(w, "three"));
    EXPECT_TRUE(w.Second()->IsAvailable());

    // The copy takes the mode but not the running write of "two".
    CBufferController copy(w);
    EXPECT_TRUE(copy.IsImmediate());
    EXPECT_EQ(copy.GetCurrentBuffer(), nullptr);
}

TEST(ProgressAction, DetailComesFromTheChild)
{
    struct CChild : CProgressAction
    {
        double GetProgress() override { return 0.25; }
    } child;
    struct CParent : CProgressAction
    {
        CProgressAction* child = nullptr;
        CProgressAction* GetChildAction() override { return child; }
    } parent;

    // Starts at a value neither case returns, so that the 0 without a child is seen to be written.
    double progress = 9;
    EXPECT_FALSE(parent.HasDetail());
    EXPECT_EQ(parent.GetDetail(progress), nullptr);
    EXPECT_EQ(progress, 0);
    EXPECT_STREQ(parent.GetText(), "");
    EXPECT_EQ(parent.GetProgress(), 0);

    parent.child = &child;
    EXPECT_TRUE(parent.HasDetail());
    EXPECT_STREQ(parent.GetDetail(progress), "");
    EXPECT_EQ(progress, 0.25);
}
