#include "corekit/ActionList.h"

#include "corekit/Action.h"

CActionList* CActionList::sActionList = nullptr;

CActionList::CActionList()
{
    sActionList = this;
}

CActionList::~CActionList()
{
    sActionList = nullptr;
    mCurrent = nullptr;
    ClearAfter(nullptr);
}

void CActionList::ClearAfter(CAction* action)
{
    int first = 0;
    if (action)
    {
        const int index = mActions.GetIndex(action);
        if (index < 0)
            return;
        first = index + 1;
    }
    for (int i = mActions.GetItemCount() - 1; i >= first; --i)
    {
        auto* doomed = static_cast<CAction*>(mActions.GetAt(i));
        mActions.RemoveAt(i);
        // The current action never dangles: it falls back to the one kept last.
        if (doomed == mCurrent)
            mCurrent = action;
        delete doomed;
    }
}

void CActionList::AddAction(CAction* action)
{
    ClearAfter(mCurrent);
    mActions.Add(action);
    mCurrent = action;
}

bool CActionList::CanDo() const
{
    if (mCurrent)
        return mActions.GetNext(mCurrent) != nullptr;
    return mActions.GetItemCount() > 0;
}

void CActionList::Do()
{
    auto* next = static_cast<CAction*>(mCurrent ? mActions.GetNext(mCurrent) : mActions.GetAt(0));
    if (next && next->Do(false))
        mCurrent = next;
}

void CActionList::Undo()
{
    if (mCurrent && mCurrent->Undo())
        mCurrent = static_cast<CAction*>(mActions.GetPrevious(mCurrent));
}
