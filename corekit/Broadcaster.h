#pragma once

#include "corekit/Export.h"
#include "corekit/PointerList.h"
#include "win32/Types.h"

class CListener;

// Broadcast message ids; every other id is defined by the class that sends it.
enum EBroadcastMessage : LONG
{
    MessageBroadcasterGone = 0, // a: the broadcaster being destroyed
    MessageNotify = 1,          // a: the SNotifyRecord
};

class CBroadcaster;

// Lives on the sender's stack for the duration of the broadcast. The values may carry objects, so they
// are pointer-sized.
struct SNotifyRecord
{
    LONG code;
    CBroadcaster* sender;
    LONG_PTR value1;
    LONG_PTR value2;
};

// Tells its listeners about changes: a synchronous call of each listener, the most recently added first.
// A listener may remove itself or others, add listeners or destroy the broadcaster while it is called.
class COREKIT_API CBroadcaster
{
public:
    CBroadcaster() = default;
    // A copy registers each of the source's listeners with itself.
    CBroadcaster(const CBroadcaster& other);
    virtual ~CBroadcaster();

    CBroadcaster& operator=(const CBroadcaster& other);

    void AddListener(CListener* listener);
    void RemoveListener(CListener* listener);

    void StartBroadcasting() { mBroadcasting = true; }
    void StopBroadcasting() { mBroadcasting = false; }
    bool IsBroadcasting() const { return mBroadcasting; }

    // Always true: the listeners' results are ignored.
    bool Broadcast(LONG msg, const void* a, const void* b);
    bool Notify(LONG code, LONG_PTR value1, LONG_PTR value2);

    int GetListenerCount() const { return mListeners.GetItemCount(); }

private:
    struct SBroadcastFrame;
    friend struct SBroadcastFrame;

    void RemoveAllListeners();

    CPointerList mListeners;
    bool mBroadcasting = true;
    // The broadcasts in progress on this broadcaster, innermost first.
    SBroadcastFrame* mFrames = nullptr;
};
