#include "corekit/TopObjectDisplay.h"

void CTopObjectDisplay::MakeSelected(CObjectDisplay* display)
{
    if (!mSingleSelection)
    {
        if (display)
            display->Select(true);
        return;
    }
    for (int i = 0; i < GetChildDisplayCount(); ++i)
    {
        CObjectDisplay* child = GetChildDisplay(i);
        child->Select(child == display);
    }
}
