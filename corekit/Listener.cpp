/*
 * Ties a listener to its broadcasters and unpacks the messages they send. Links are made and cut
 * through the broadcaster's AddListener and RemoveListener, while AddBroadcaster and
 * RemoveBroadcaster change only this object's own list.
 */
#include "corekit/Listener.h"

#include "corekit/Broadcaster.h"

CListener::CListener(const CListener& other) : mListening(other.mListening)
{
    // Registers the new object with each broadcaster instead of copying the list, so that both
    // sides know of the link.
    for (int i = 0; i < other.mBroadcasters.GetItemCount(); ++i)
        static_cast<CBroadcaster*>(other.mBroadcasters.GetAt(i))->AddListener(this);
}

CListener::~CListener()
{
    LeaveAllBroadcasters();
}

CListener& CListener::operator=(const CListener& other)
{
    // Without this test, self-assignment would leave every broadcaster and then find no list to
    // rejoin from.
    if (&other == this)
        return *this;
    LeaveAllBroadcasters();
    mListening = other.mListening;
    for (int i = 0; i < other.mBroadcasters.GetItemCount(); ++i)
        static_cast<CBroadcaster*>(other.mBroadcasters.GetAt(i))->AddListener(this);
    return *this;
}

void CListener::LeaveAllBroadcasters()
{
    // Each RemoveListener takes one entry out of our list, whatever the broadcaster's side holds.
    while (mBroadcasters.GetItemCount() > 0)
        static_cast<CBroadcaster*>(mBroadcasters.GetAt(mBroadcasters.GetItemCount() - 1))
            ->RemoveListener(this);
    mBroadcasters.RemoveAll();
}

void CListener::AddBroadcaster(CBroadcaster* broadcaster)
{
    mBroadcasters.Add(broadcaster);
}

void CListener::RemoveBroadcaster(CBroadcaster* broadcaster)
{
    mBroadcasters.Remove(broadcaster);
}

bool CListener::ListenToMessage(LONG msg, const void* a, const void*)
{
    if (msg == MessageBroadcasterGone)
    {
        // Only the local entry is dropped; the departing broadcaster is not called back.
        RemoveBroadcaster(static_cast<CBroadcaster*>(const_cast<void*>(a)));
        return true;
    }
    if (msg == MessageNotify)
    {
        // For this message a points to the record, whose fields become the arguments of Respond.
        const auto* record = static_cast<const SNotifyRecord*>(a);
        return Respond(record->code, record->sender, record->value1, record->value2);
    }
    return false;
}

bool CListener::Respond(LONG, CBroadcaster*, LONG_PTR, LONG_PTR)
{
    return false;
}
