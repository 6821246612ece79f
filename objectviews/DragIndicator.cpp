#include "objectviews/DragIndicator.h"

#include "ui/afx/DC.h"
#include "ui/afx/Wnd.h"

#include <cmath>

namespace objectviews
{

CDragIndicator::CDragIndicator(CWnd* window, double xScale, double yScale, int xOrigin, int yOrigin)
    : mWindow(window), mXScale(xScale), mYScale(yScale), mXOrigin(xOrigin), mYOrigin(yOrigin)
{
}

CDragIndicator::~CDragIndicator() = default;

RealPoint CDragIndicator::TranslatePoint(POINT& point) const
{
    return RealPoint{(point.x - mXOrigin) / mXScale, (point.y - mYOrigin) / mYScale};
}

POINT CDragIndicator::TranslatePoint(RealPoint& point) const
{
    return POINT{static_cast<LONG>(mXScale * point.x + mXOrigin + 0.5),
                 static_cast<LONG>(mYScale * point.y + mYOrigin + 0.5)};
}

bool CDragIndicator::StartDrag(POINT& point)
{
    RealPoint model = TranslatePoint(point);
    return StartDragSelf(model);
}

bool CDragIndicator::EndDrag(POINT& point)
{
    RealPoint model = TranslatePoint(point);
    return EndDrag(model);
}

bool CDragIndicator::EndDrag(RealPoint&)
{
    if (mDragType == dragNone)
        return false;
    Refresh(false);
    return true;
}

void CDragIndicator::Process(POINT& point)
{
    RealPoint model = TranslatePoint(point);
    Process(model);
}

void CDragIndicator::Process(RealPoint& point)
{
    if (mDragType == dragNone)
        return;
    Refresh(false);
    ProcessSelf(point);
    mCurrentPoint = point;
    Refresh(true);
}

void CDragIndicator::Refresh(bool show)
{
    if (show == mDrawn)
        return;
    CDC* dc = mWindow ? mWindow->GetDC() : nullptr;
    if (!dc)
        return;
    Draw(dc);
    mWindow->ReleaseDC(dc);
    mDrawn = show;
}

bool CDragIndicator::CloseTo(POINT& a, POINT& b)
{
    return std::abs(a.x - b.x) <= 4 && std::abs(a.y - b.y) <= 4;
}

bool CDragIndicator::CloseTo(RealPoint& a, RealPoint& b)
{
    return std::fabs(a.x - b.x) <= 4.0 && std::fabs(a.y - b.y) <= 4.0;
}

bool CDragIndicator::StartDragSelf(RealPoint&)
{
    return false;
}

void CDragIndicator::ProcessSelf(RealPoint&) {}

void CDragIndicator::Draw(CDC*) {}

} // namespace objectviews
