#pragma once

#include "objectviews/Export.h"
#include "objectviews/ObjectControlDisplay.h"
#include "ui/CommCtrl.h"

// The display of one item of an object tree control: it remembers its tree item.
class OBJECTVIEWS_API CObjectTreeDisplay : public CObjectControlDisplay
{
public:
    explicit CObjectTreeDisplay(CObjectDisplay* parent) : CObjectControlDisplay(parent) {}
    ~CObjectTreeDisplay() override;

    void SetTreeItem(HTREEITEM item) { mTreeItem = item; }
    HTREEITEM GetTreeItem() const { return mTreeItem; }

private:
    HTREEITEM mTreeItem = nullptr;
};
