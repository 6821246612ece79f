#pragma once

#include "corekit/ObjectDisplay.h"
#include "objectviews/Export.h"

// A child display of a view control that leaves its handle to its parent display, and so to the control
// at the root: every display below a row or an item gets a row or item of its own from the control.
class OBJECTVIEWS_API CObjectControlDisplay : public CObjectDisplay
{
public:
    explicit CObjectControlDisplay(CObjectDisplay* parent) : CObjectDisplay(parent) {}
    ~CObjectControlDisplay() override = default;

    // A new CObjectControlDisplay below this one; null for a null object.
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    // The parent's; -1 without a parent.
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* child) override;
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override;
};
