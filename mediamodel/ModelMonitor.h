#pragma once

// What the monitors share: they borrow the objects they watch, listen to them, and drop a pointer as soon
// as its object tells it is going away, so that nothing freed is touched afterwards.

#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"
#include "ui/afx/String.h"

class UModelMonitor
{
public:
    // The file-name monitors' extensions by container ("err" for one they do not know).
    static CString AudioFileExtension(LONG splitterType);
    static CString VideoFileExtension(LONG splitterType);

    // Nothing when the object is the one watched; else stops listening to the old one, keeps the new one
    // and listens to it.
    template <typename T>
    static void Watch(CListener& monitor, T*& watched, T* object)
    {
        if (watched == object)
            return;
        if (watched != nullptr)
            watched->RemoveListener(&monitor);
        watched = object;
        if (watched != nullptr)
            watched->AddListener(&monitor);
    }

    // On the message of a broadcaster going away: true, and the pointer null, when it is the one kept.
    template <typename T>
    static bool Forget(T*& watched, const void* gone)
    {
        if (watched == nullptr || static_cast<const CBroadcaster*>(watched) != gone)
            return false;
        watched = nullptr;
        return true;
    }
};
