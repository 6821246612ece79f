#pragma once

#include "corekit/Export.h"

// One undoable action.
class COREKIT_API CAction
{
public:
    CAction() = default;
    CAction(const CAction&) = default;
    CAction& operator=(const CAction&) = default;
    virtual ~CAction() = default;

    virtual bool DoSelf();
    virtual bool UndoSelf();

    // Performs the action; with record set it goes into CActionList::sActionList, which then owns it.
    bool Do(bool record);
    // True when the action is undone.
    bool Undo();
    bool IsDone() const { return mDone; }

private:
    bool mDone = false;
};
