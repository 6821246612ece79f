#include "corekit/Area.h"

CArea& CArea::operator=(const CArea& other)
{
    mLeft = other.mLeft;
    mTop = other.mTop;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    return *this;
}
