#include "objectviews/PersistObjectDrag.h"

#include "corekit/PersistObject.h"

StPersistObjectDrag* StPersistObjectDrag::sCurrent = nullptr;

StPersistObjectDrag::StPersistObjectDrag(CPersistObject* object) : mObject(object), mOuter(sCurrent)
{
    if (mObject)
        mObject->AddListener(this);
    sCurrent = this;
}

StPersistObjectDrag::~StPersistObjectDrag()
{
    sCurrent = mOuter;
    if (mObject)
        mObject->RemoveListener(this);
}

bool StPersistObjectDrag::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone && a == static_cast<const CBroadcaster*>(mObject))
        mObject = nullptr;
    return CListener::ListenToMessage(msg, a, b);
}

CPersistObject* StPersistObjectDrag::LiveObject(const void* address)
{
    for (StPersistObjectDrag* drag = sCurrent; drag && address; drag = drag->mOuter)
        if (drag->mObject && static_cast<const void*>(drag->mObject) == address)
            return drag->mObject;
    return nullptr;
}
