#pragma once

#include "corekit/Export.h"
#include "corekit/PointerList.h"
#include "win32/Types.h"

class CBroadcaster;

// Receives the messages of the broadcasters it is registered with. Registrations are made through the
// broadcaster (CBroadcaster::AddListener), which keeps both sides in step.
class COREKIT_API CListener
{
public:
    CListener() = default;
    // A copy registers itself with each of the source's broadcasters.
    CListener(const CListener& other);
    virtual ~CListener();

    CListener& operator=(const CListener& other);

    // Maintain this side of a registration only; called by the broadcaster.
    void AddBroadcaster(CBroadcaster* broadcaster);
    void RemoveBroadcaster(CBroadcaster* broadcaster);

    void StartListening() { mListening = true; }
    void StopListening() { mListening = false; }
    bool IsListening() const { return mListening; }

    // Message 0 forgets the broadcaster, message 1 goes to Respond; others are not handled (false).
    virtual bool ListenToMessage(LONG msg, const void* a, const void* b);
    virtual bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2);

    int GetBroadcasterCount() const { return mBroadcasters.GetItemCount(); }

private:
    void LeaveAllBroadcasters();

    CPointerList mBroadcasters;
    bool mListening = true;
};
