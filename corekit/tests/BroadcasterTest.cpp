/*
 * Tests how CBroadcaster and CListener call, register and forget each other, above all when the
 * set of listeners changes in the middle of a broadcast. Recorders write "name:message" into one
 * log per test, so a single comparison checks both who was called and in which order. A recorder
 * can be given an action that runs inside its call, and so removes, adds or destroys objects while
 * Broadcast is still on the stack. The log must outlive the recorders that refer to it, since a
 * broadcaster's destructor also sends a message.
 */
#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Records each call into a shared log and runs an optional action during it.
class CRecorder : public CListener
{
public:
    CRecorder(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}

    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        mLog.push_back(mName + ":" + std::to_string(msg));
        if (msg == MessageBroadcasterGone)
            mGone.push_back(a);
        if (mAction && msg != MessageBroadcasterGone)
        {
            // The action runs from a local copy because clearing mAction destroys the closure it
            // holds. Clearing it before the call also keeps a nested broadcast from starting it
            // again: when B's action sends message 6, B only logs 6.
            auto action = mAction;
            if (mOnce)
                mAction = nullptr;
            action();
        }
        // The base class turns a MessageNotify record into a call of Respond and returns its
        // answer, which is how the mLast fields get filled.
        return CListener::ListenToMessage(msg, a, b);
    }

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override
    {
        mLastCode = code;
        mLastSender = sender;
        mLastValue1 = value1;
        mLastValue2 = value2;
        return code == 42;
    }

    void OnCall(std::function<void()> action, bool once = true)
    {
        mAction = std::move(action);
        mOnce = once;
    }

    std::string mName;
    std::vector<std::string>& mLog;
    std::function<void()> mAction;
    bool mOnce = true;
    std::vector<const void*> mGone;
    LONG mLastCode = 0;
    CBroadcaster* mLastSender = nullptr;
    LONG_PTR mLastValue1 = 0;
    LONG_PTR mLastValue2 = 0;
};

// Swapping empties the log, so each check sees just the calls made since the previous one.
std::vector<std::string> Calls(std::vector<std::string>& log)
{
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

using Log = std::vector<std::string>;
} // namespace

TEST(Broadcaster, DeliversNewestFirstAndNotifiesWithPointerSizedValues)
{
    Log log;
    CBroadcaster b;
    CRecorder x("A", log), y("B", log), z("C", log);
    b.AddListener(&x);
    b.AddListener(&y);
    b.AddListener(&z);
    EXPECT_TRUE(b.Broadcast(7, nullptr, nullptr));
    EXPECT_EQ(Calls(log), (Log{"C:7", "B:7", "A:7"}));

    int object = 0;
    // An address and -1 go through the two value slots; on a 64-bit build a cut to 32 bits would
    // lose the upper half of the address.
    b.Notify(0x6C697375, reinterpret_cast<LONG_PTR>(&object), -1);
    EXPECT_EQ(x.mLastCode, 0x6C697375);
    EXPECT_EQ(x.mLastSender, &b);
    EXPECT_EQ(reinterpret_cast<int*>(x.mLastValue1), &object);
    EXPECT_EQ(x.mLastValue2, -1);
    Calls(log);

    b.StopBroadcasting();
    EXPECT_TRUE(b.Broadcast(7, nullptr, nullptr));
    EXPECT_TRUE(log.empty());
    b.StartBroadcasting();

    y.StopListening();
    b.Broadcast(8, nullptr, nullptr);
    EXPECT_EQ(Calls(log), (Log{"C:8", "A:8"}));
}

TEST(Broadcaster, PlainListenerAnswers)
{
    CListener plain;
    EXPECT_FALSE(plain.ListenToMessage(7, nullptr, nullptr));
    CBroadcaster b;
    SNotifyRecord record{42, &b, 0, 0};
    EXPECT_FALSE(plain.ListenToMessage(MessageNotify, &record, nullptr)); // base Respond is false

    Log log;
    CRecorder r("R", log);
    EXPECT_TRUE(r.ListenToMessage(MessageNotify, &record, nullptr)); // Respond's answer
    record.code = 43;
    EXPECT_FALSE(r.ListenToMessage(MessageNotify, &record, nullptr));
}

TEST(Broadcaster, ChangesDuringABroadcast)
{
    struct Case
    {
        const char* what;
        // Sets up the action of listener C; A, B, C are added in that order.
        std::function<void(CBroadcaster*, CRecorder*, CRecorder*, CRecorder*, CRecorder*)> setup;
        Log first;
        // Log of the next broadcast, which shows the lasting effect; the action has been used up
        // by then.
        Log second;
    };
    std::vector<Case> cases = {
        {"C removes itself",
         [](CBroadcaster* b, CRecorder*, CRecorder*, CRecorder* c, CRecorder*)
         { c->OnCall([=] { b->RemoveListener(c); }); },
         {"C:5", "B:5", "A:5"},
         {"B:5", "A:5"}},
        {"C removes A",
         [](CBroadcaster* b, CRecorder* a, CRecorder*, CRecorder* c, CRecorder*)
         { c->OnCall([=] { b->RemoveListener(a); }); },
         {"C:5", "B:5"},
         {"C:5", "B:5"}},
        {"C adds D",
         [](CBroadcaster* b, CRecorder*, CRecorder*, CRecorder* c, CRecorder* d)
         { c->OnCall([=] { b->AddListener(d); }); },
         {"C:5", "B:5", "A:5"},
         {"D:5", "C:5", "B:5", "A:5"}},
        {"B destroys A",
         [](CBroadcaster*, CRecorder* a, CRecorder* b, CRecorder*, CRecorder*)
         {
             // Here b is recorder B, while in the cases above it is the broadcaster.
             b->OnCall(
                 [=]
                 {
                     // Destroyed during the broadcast; rebuilt unregistered for the end of the scope.
                     Log& shared = a->mLog;
                     // The log reference is fetched first because A's members are gone after this
                     // call.
                     a->~CRecorder();
                     // The scope will run x's destructor once more, so its storage must hold a
                     // live object again. A2 is never added to the broadcaster and stays out of
                     // the second log.
                     new (a) CRecorder("A2", shared);
                 });
         },
         {"C:5", "B:5"},
         {"C:5", "B:5"}},
    };
    for (Case& c : cases)
    {
        Log log;
        CBroadcaster b;
        CRecorder x("A", log), y("B", log), z("C", log), extra("D", log);
        b.AddListener(&x);
        b.AddListener(&y);
        b.AddListener(&z);
        c.setup(&b, &x, &y, &z, &extra);
        b.Broadcast(5, nullptr, nullptr);
        EXPECT_EQ(Calls(log), c.first) << c.what;
        b.Broadcast(5, nullptr, nullptr);
        EXPECT_EQ(Calls(log), c.second) << c.what;
    }
}

TEST(Broadcaster, ListenerDestroyingTheBroadcasterEndsTheBroadcast)
{
    Log log;
    auto* b = new CBroadcaster;
    CRecorder x("A", log), y("B", log), z("C", log);
    b->AddListener(&x);
    b->AddListener(&y);
    b->AddListener(&z);
    y.OnCall([&] { delete b; });
    b->Broadcast(5, nullptr, nullptr);
    // Message 0 reaches everyone from inside B's call; A never gets message 5.
    EXPECT_EQ(log, (Log{"C:5", "B:5", "C:0", "B:0", "A:0"}));
    // A registration left behind would make the recorders' destructors reach into the freed
    // broadcaster.
    for (CRecorder* r : {&x, &y, &z})
        EXPECT_EQ(r->GetBroadcasterCount(), 0) << r->mName;
}

TEST(Broadcaster, DestructionInsideANestedBroadcast)
{
    Log log;
    auto* b = new CBroadcaster;
    CRecorder x("A", log), y("B", log);
    b->AddListener(&x);
    b->AddListener(&y);
    // B re-broadcasts once; inside that, A destroys the broadcaster. Both broadcasts end at once.
    y.OnCall([&] { b->Broadcast(6, nullptr, nullptr); });
    // B gets 5 and sends 6, which reaches B and then A; A deletes b, so message 0 goes out from
    // there and A never sees 5.
    x.OnCall([&] { delete b; });
    b->Broadcast(5, nullptr, nullptr);
    EXPECT_EQ(log, (Log{"B:5", "B:6", "A:6", "B:0", "A:0"}));
}

TEST(Broadcaster, MutedListenerForgetsADestroyedBroadcaster)
{
    Log log;
    CRecorder x("A", log);
    {
        CBroadcaster b;
        b.AddListener(&x);
        // Muting keeps the goodbye message out of the log, yet the registration must still be
        // dropped when b dies.
        x.StopListening();
        b.Broadcast(5, nullptr, nullptr);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(x.GetBroadcasterCount(), 0);
}

TEST(Broadcaster, TwiceRegisteredListenerIsCalledTwiceAndNeedsTwoRemovals)
{
    Log log;
    CBroadcaster b;
    CRecorder x("A", log);
    b.AddListener(&x);
    b.AddListener(&x);
    EXPECT_EQ(x.GetBroadcasterCount(), 2);
    b.Broadcast(5, nullptr, nullptr);
    EXPECT_EQ(Calls(log), (Log{"A:5", "A:5"}));
    b.RemoveListener(&x);
    b.Broadcast(5, nullptr, nullptr);
    EXPECT_EQ(Calls(log), (Log{"A:5"}));
    b.RemoveListener(&x);
    b.Broadcast(5, nullptr, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(x.GetBroadcasterCount(), 0);

    // Removing one of two registrations during the broadcast leaves one call.
    b.AddListener(&x);
    b.AddListener(&x);
    // The first of the two calls logs A:5 and takes one registration away, so the second call must
    // not come.
    x.OnCall([&] { b.RemoveListener(&x); });
    b.Broadcast(5, nullptr, nullptr);
    EXPECT_EQ(Calls(log), (Log{"A:5"}));
}

TEST(Broadcaster, DestroyedListenerLeavesEveryBroadcaster)
{
    CBroadcaster b1, b2;
    {
        Log log;
        CRecorder x("A", log);
        b1.AddListener(&x);
        b2.AddListener(&x);
        // Registered twice here, so the destructor has to clear both entries, not just the first
        // one found.
        b2.AddListener(&x);
    }
    EXPECT_EQ(b1.GetListenerCount(), 0);
    EXPECT_EQ(b2.GetListenerCount(), 0);
}

TEST(Broadcaster, CopiesRegisterThemselvesAndSelfAssignmentKeepsRegistrations)
{
    Log log;
    CRecorder x("A", log), y("B", log);
    CBroadcaster b;
    b.AddListener(&x);
    b.AddListener(&y);
    b.StopBroadcasting();

    // A copy takes over the stopped state and registers with each listener, so x now counts b and
    // copy.
    CBroadcaster copy(b);
    EXPECT_EQ(copy.GetListenerCount(), 2);
    EXPECT_FALSE(copy.IsBroadcasting());
    EXPECT_EQ(x.GetBroadcasterCount(), 2);

    CBroadcaster other;
    CRecorder z("C", log);
    other.AddListener(&z);
    other = b;
    EXPECT_EQ(z.GetBroadcasterCount(), 0); // the target's old registrations are gone
    EXPECT_EQ(other.GetListenerCount(), 2);

    // An assignment that dropped the old registrations before reading the source would leave zero
    // listeners here.
    b = *&b;
    EXPECT_EQ(b.GetListenerCount(), 2);
    EXPECT_EQ(x.GetBroadcasterCount(), 3);

    CListener l;
    b.AddListener(&l);
    // Copying a listener joins it to the same broadcasters: b now has x, y, l and lcopy.
    CListener lcopy(l);
    EXPECT_EQ(lcopy.GetBroadcasterCount(), 1);
    EXPECT_EQ(b.GetListenerCount(), 4);
    l = *&l;
    EXPECT_EQ(l.GetBroadcasterCount(), 1);
    EXPECT_EQ(b.GetListenerCount(), 4);
    CListener target;
    other.AddListener(&target);
    // target leaves other, which falls from 3 to 2, and joins b, which rises from 4 to 5.
    target = l;
    EXPECT_EQ(target.GetBroadcasterCount(), 1);
    EXPECT_EQ(other.GetListenerCount(), 2);
    EXPECT_EQ(b.GetListenerCount(), 5);
}
