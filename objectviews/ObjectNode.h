#pragma once

#include "corekit/ObjectDisplay.h"
#include "objectviews/DragIndicator.h"
#include "objectviews/Export.h"
#include "ui/afx/Point.h"

class CDC;

// A display that a node window draws itself. Every drawing and dragging call carries the window's
// mapping: a model point (x, y) is drawn at (x * xScale + xOrigin, y * yScale + yOrigin). What a node
// looks like, whether it can be dragged and what its drag does are for subclasses.
class OBJECTVIEWS_API CObjectNode : public CObjectDisplay
{
public:
    explicit CObjectNode(CObjectDisplay* parent) : CObjectDisplay(parent) {}
    ~CObjectNode() override;

    // DrawSelf, then Draw of every child node in order.
    virtual void Draw(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin);
    virtual void DrawSelf(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin);
    // The feedback of a drag from the point, owned by the caller; null when the node cannot be dragged.
    virtual objectviews::CDragIndicator* StartDragging(CPoint& point, double xScale, double yScale,
                                                       int xOrigin, int yOrigin);
    virtual void StopDragging(objectviews::CDragIndicator* indicator, CPoint& point, double xScale,
                              double yScale, int xOrigin, int yOrigin);
    virtual void ProcessDragging(objectviews::CDragIndicator* indicator, CPoint& point, double xScale,
                                 double yScale, int xOrigin, int yOrigin);
    // What the drag does once it has ended.
    virtual void DragAction(objectviews::CDragIndicator* indicator, double xScale, double yScale, int xOrigin,
                            int yOrigin);

    // The window at the root repaints.
    void Redraw() override;
};
