#include "corekit/Action.h"

#include "corekit/ActionList.h"

bool CAction::DoSelf()
{
    return false;
}

bool CAction::UndoSelf()
{
    return true;
}

bool CAction::Do(bool record)
{
    if (DoSelf())
    {
        if (record && CActionList::sActionList)
            CActionList::sActionList->AddAction(this);
        mDone = true;
    }
    return mDone;
}

bool CAction::Undo()
{
    if (UndoSelf())
        mDone = false;
    return !mDone;
}
