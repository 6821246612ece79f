#pragma once

#include "corekit/Export.h"
#include "corekit/PointerList.h"

class CAction;

// An undo and redo list; it owns its actions. The newest list is the one CAction::Do records into.
class COREKIT_API CActionList
{
public:
    CActionList();
    virtual ~CActionList();

    // Drops the redo tail (the actions after the current one), appends the action and makes it current.
    void AddAction(CAction* action);
    // Deletes every action after a (when a is in the list), or all of them when a is null.
    void ClearAfter(CAction* action);

    bool CanDo() const;
    bool CanUndo() const { return mCurrent != nullptr; }
    // Redoes the action after the current one.
    void Do();
    void Undo();

    CAction* GetCurrent() const { return mCurrent; }
    int GetActionCount() const { return mActions.GetItemCount(); }

    static CActionList* sActionList;

private:
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    CPointerList mActions;
    CAction* mCurrent = nullptr;
};
