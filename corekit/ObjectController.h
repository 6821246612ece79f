#pragma once

#include "corekit/Broadcaster.h"
#include "corekit/Export.h"
#include "corekit/Listener.h"

// The base of the controllers that tie a control to a persistent object: it refreshes the control when
// the object is loaded, and it can itself be listened to.
class COREKIT_API CObjectController : public CListener, public CBroadcaster
{
public:
    CObjectController() = default;
    CObjectController(const CObjectController&) = default;
    CObjectController& operator=(const CObjectController&) = default;
    ~CObjectController() override = default;

    // NotifyObjectLoaded refreshes; other codes go to the base (false).
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    virtual void Refresh();
    virtual void Enable();
    virtual void Disable();
    // The text for display, in the scratch ring: the caller neither frees nor keeps it.
    virtual char* GetText();

    void NotifyChange();
};
