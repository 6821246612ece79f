#pragma once

#include "corekit/Export.h"
#include "corekit/ObjectDisplay.h"

// The root of a display tree, the part a view derives from; it chooses between single and multiple
// selection of its children.
class COREKIT_API CTopObjectDisplay : public CObjectDisplay
{
public:
    CTopObjectDisplay() : CObjectDisplay(nullptr) {}
    ~CTopObjectDisplay() override = default;

    void SetSingleSelection(bool single) { mSingleSelection = single; }
    bool GetSingleSelection() const { return mSingleSelection; }
    // Single selection: every child is selected or deselected by whether it is the display. Multiple:
    // only the display is selected, the others keep their state.
    virtual void MakeSelected(CObjectDisplay* display);

private:
    bool mSingleSelection = false;
};
