#pragma once

// For the views of the library: the drag of a persistent object running in this process, for as long as
// it runs. The object is forgotten when it is destroyed during the drag, so nothing reaches it afterwards.

#include "corekit/Listener.h"

class CPersistObject;

class StPersistObjectDrag : public CListener
{
public:
    explicit StPersistObjectDrag(CPersistObject* object);
    ~StPersistObjectDrag() override;
    StPersistObjectDrag(const StPersistObjectDrag&) = delete;
    StPersistObjectDrag& operator=(const StPersistObjectDrag&) = delete;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

    // The object at the address when a running drag carries it and it still exists; null otherwise.
    static CPersistObject* LiveObject(const void* address);

private:
    CPersistObject* mObject;
    StPersistObjectDrag* mOuter;
    static StPersistObjectDrag* sCurrent;
};
