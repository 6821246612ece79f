#pragma once

#include "corekit/Export.h"

// A rectangle of a video frame in pixels.
class COREKIT_API CArea
{
public:
    CArea() = default;
    CArea(const CArea& other) = default;
    virtual ~CArea() = default;

    CArea& operator=(const CArea& other);

    void SetLeft(unsigned short left) { mLeft = left; }
    void SetTop(unsigned short top) { mTop = top; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }

    unsigned short GetLeft() const { return mLeft; }
    unsigned short GetTop() const { return mTop; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }

    unsigned short GetXCenter() const { return static_cast<unsigned short>(mLeft + mWidth / 2); }
    unsigned short GetYCenter() const { return static_cast<unsigned short>(mTop + mHeight / 2); }

protected:
    unsigned short mLeft = 0;
    unsigned short mTop = 0;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
};
