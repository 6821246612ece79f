#pragma once

#include "objectviews/Export.h"
#include "objectviews/ObjectControlDisplay.h"

// The display of one row of an object list control; the rows of the batch lists derive from it.
class OBJECTVIEWS_API CObjectListDisplay : public CObjectControlDisplay
{
public:
    explicit CObjectListDisplay(CObjectDisplay* parent) : CObjectControlDisplay(parent) {}
    ~CObjectListDisplay() override;
};
