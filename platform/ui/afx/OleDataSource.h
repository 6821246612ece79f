#pragma once

// COleDataSource: the data a window offers for a drag, by clipboard format, and the modal drag itself.

#include "ui/afx/CmdTarget.h"
#include "ui/Export.h"
#include "ui/Ole.h"

class UI_API COleDataSource : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDataSource)

public:
    COleDataSource();
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source owns the block from now on.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL memory);
    void Empty();
    // Runs the drag from the mouse position; the effect done, DROPEFFECT_NONE when cancelled.
    DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

private:
    HDRAGDATA mData;
};
