#include "corekit/ObjectController.h"

#include "corekit/PersistObject.h"
#include "corekit/StringBuffer.h"

bool CObjectController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyObjectLoaded)
    {
        Refresh();
        NotifyChange();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

void CObjectController::Refresh() {}

void CObjectController::Enable() {}

void CObjectController::Disable() {}

char* CObjectController::GetText()
{
    return UStringBuffer::Text("");
}

void CObjectController::NotifyChange() {}
