#pragma once

#include "corekit/RealPoint.h"
#include "objectviews/Export.h"
#include "win32/Types.h"

class CDC;
class CWnd;

// The kind of drag an indicator shows; 0 is no drag, the other values belong to the subclasses.
enum DragT
{
    dragNone = 0
};

// In a namespace of its own: winkit has a drag indicator of the same name (the rubber band on the
// screen), and a program links both libraries.
namespace objectviews
{

// The feedback of a node dragged in a node window: it maps window points to model points with the
// window's scales and origins, and shows or hides what a subclass draws. The same Draw shows and hides
// the feedback, so subclasses draw with an inverting raster operation.
class OBJECTVIEWS_API CDragIndicator
{
public:
    CDragIndicator(CWnd* window, double xScale, double yScale, int xOrigin, int yOrigin);
    CDragIndicator(const CDragIndicator&) = delete;
    CDragIndicator& operator=(const CDragIndicator&) = delete;
    virtual ~CDragIndicator();

    // ((x - x origin) / x scale, (y - y origin) / y scale).
    RealPoint TranslatePoint(POINT& point) const;
    // Each coordinate (int)(scale * value + origin + 0.5), truncating toward zero.
    POINT TranslatePoint(RealPoint& point) const;

    bool StartDrag(POINT& point);
    bool EndDrag(POINT& point);
    void Process(POINT& point);
    void Process(RealPoint& point);
    // Shows or hides the feedback when it is not so already, drawing on a context of the window.
    void Refresh(bool show);

    // Within 4 of each other in both coordinates.
    static bool CloseTo(POINT& a, POINT& b);
    static bool CloseTo(RealPoint& a, RealPoint& b);

    DragT GetDragType() const { return mDragType; }
    RealPoint& GetCurrentPoint() { return mCurrentPoint; }

    // Base: the drag does not start (false).
    virtual bool StartDragSelf(RealPoint& point);
    // While a drag runs: hides the feedback and returns true; false otherwise.
    virtual bool EndDrag(RealPoint& point);
    virtual void ProcessSelf(RealPoint& point);
    virtual void Draw(CDC* dc);

protected:
    void SetDragType(DragT type) { mDragType = type; }

    CWnd* mWindow;
    DragT mDragType = dragNone;
    RealPoint mCurrentPoint{0.0, 0.0};
    bool mDrawn = false;
    double mXScale;
    double mYScale;
    int mXOrigin;
    int mYOrigin;
};

} // namespace objectviews
