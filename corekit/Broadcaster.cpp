#include "corekit/Broadcaster.h"

#include "corekit/Listener.h"

#include <vector>

// One broadcast in progress. It lives on the stack of Broadcast, so it outlives a broadcaster that is
// destroyed by one of its listeners.
struct CBroadcaster::SBroadcastFrame
{
    // The listeners taken at the start; a removed registration is cleared here as in the list.
    std::vector<CListener*> listeners;
    bool broadcasterGone = false;
    SBroadcastFrame* next = nullptr;
};

CBroadcaster::CBroadcaster(const CBroadcaster& other) : mBroadcasting(other.mBroadcasting)
{
    for (int i = 0; i < other.mListeners.GetItemCount(); ++i)
        AddListener(static_cast<CListener*>(other.mListeners.GetAt(i)));
}

CBroadcaster::~CBroadcaster()
{
    // Broadcasts in progress stop after the listener that is destroying us returns.
    for (SBroadcastFrame* frame = mFrames; frame; frame = frame->next)
        frame->broadcasterGone = true;
    mFrames = nullptr;

    mBroadcasting = true;
    Broadcast(MessageBroadcasterGone, this, nullptr);

    // Whatever the listeners did with message 0, none keeps a reference to us.
    while (mListeners.GetItemCount() > 0)
    {
        const int last = mListeners.GetItemCount() - 1;
        auto* listener = static_cast<CListener*>(mListeners.GetAt(last));
        mListeners.RemoveAt(last);
        listener->RemoveBroadcaster(this);
    }
    mListeners.RemoveAll();
}

CBroadcaster& CBroadcaster::operator=(const CBroadcaster& other)
{
    if (&other == this)
        return *this;
    RemoveAllListeners();
    mBroadcasting = other.mBroadcasting;
    for (int i = 0; i < other.mListeners.GetItemCount(); ++i)
        AddListener(static_cast<CListener*>(other.mListeners.GetAt(i)));
    return *this;
}

void CBroadcaster::RemoveAllListeners()
{
    while (mListeners.GetItemCount() > 0)
        RemoveListener(static_cast<CListener*>(mListeners.GetAt(mListeners.GetItemCount() - 1)));
}

void CBroadcaster::AddListener(CListener* listener)
{
    if (!listener)
        return;
    mListeners.Add(listener);
    listener->AddBroadcaster(this);
}

void CBroadcaster::RemoveListener(CListener* listener)
{
    if (!listener)
        return;
    listener->RemoveBroadcaster(this);
    const int index = mListeners.GetIndex(listener);
    if (index < 0)
        return;
    mListeners.RemoveAt(index);
    // Mirror the removal in the broadcasts in progress, so the listener is not called for it.
    for (SBroadcastFrame* frame = mFrames; frame; frame = frame->next)
    {
        for (CListener*& taken : frame->listeners)
        {
            if (taken == listener)
            {
                taken = nullptr;
                break;
            }
        }
    }
}

bool CBroadcaster::Broadcast(LONG msg, const void* a, const void* b)
{
    if (!mBroadcasting)
        return true;

    SBroadcastFrame frame;
    const int count = mListeners.GetItemCount();
    frame.listeners.reserve(count);
    for (int i = 0; i < count; ++i)
        frame.listeners.push_back(static_cast<CListener*>(mListeners.GetAt(i)));

    struct StFramePush
    {
        CBroadcaster* owner;
        SBroadcastFrame& frame;
        StFramePush(CBroadcaster* o, SBroadcastFrame& f) : owner(o), frame(f)
        {
            frame.next = owner->mFrames;
            owner->mFrames = &frame;
        }
        ~StFramePush()
        {
            if (!frame.broadcasterGone)
                owner->mFrames = frame.next;
        }
    } push(this, frame);

    for (int i = count - 1; i >= 0; --i)
    {
        CListener* listener = frame.listeners[i];
        if (!listener || !listener->IsListening())
            continue;
        listener->ListenToMessage(msg, a, b);
        if (frame.broadcasterGone)
            return true;
    }
    return true;
}

bool CBroadcaster::Notify(LONG code, LONG_PTR value1, LONG_PTR value2)
{
    SNotifyRecord record{code, this, value1, value2};
    return Broadcast(MessageNotify, &record, nullptr);
}
