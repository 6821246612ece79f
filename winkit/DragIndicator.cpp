#include "winkit/DragIndicator.h"

#include "ui/WinGdi.h"

#include <algorithm>

CDragIndicator::CDragIndicator(HWND window)
    : mWindow(window), mDc(::CreateDC("DISPLAY", nullptr, nullptr, nullptr))
{
}

CDragIndicator::~CDragIndicator()
{
    if (mDc)
        ::DeleteDC(mDc);
}

bool CDragIndicator::GetDrawRect(RECT& rect)
{
    if (!mStarted)
        return false;
    rect.left = std::min(mX1, mX2);
    rect.right = std::max(mX1, mX2);
    rect.top = std::min(mY1, mY2);
    rect.bottom = std::max(mY1, mY2);
    return true;
}

void CDragIndicator::Draw()
{
    RECT rect;
    if (mStarted && !mDrawn && GetDrawRect(rect) && ::DrawFocusRect(mDc, &rect))
        mDrawn = true;
}

void CDragIndicator::Undraw()
{
    RECT rect;
    if (mDrawn && GetDrawRect(rect) && ::DrawFocusRect(mDc, &rect))
        mDrawn = false;
}

void CDragIndicator::Drag(short x, short y)
{
    if (!mStarted)
    {
        mX1 = x;
        mY1 = y;
        mStarted = true;
        return;
    }
    Undraw();
    mX2 = x;
    mY2 = y;
    Draw();
}

void CDragIndicator::Move(short x1, short y1, short x2, short y2)
{
    Undraw();
    mX1 = x1;
    mY1 = y1;
    mX2 = x2;
    mY2 = y2;
    mStarted = true;
    Draw();
}
