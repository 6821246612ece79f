#include "corekit/BitmapImage.h"

#include "corekit/ColorSpace.h"

#include <cstdlib>

CBitmapImage::CBitmapImage(EColorFormat color, short width, short height, short bitmapWidth)
    : mColor(color), mWidth(width), mHeight(height), mBitmapWidth(bitmapWidth)
{
    const LONG lineSize = GetInputLineSize();
    // A negative width gives no lines to hold.
    if (lineSize > 0)
        mBuffer.assign(static_cast<size_t>(std::abs(static_cast<LONG>(mHeight))) * lineSize, 0);
}

short CBitmapImage::GetInputLineSize() const
{
    const short pixels = mBitmapWidth != 0 ? mBitmapWidth : mWidth;
    return UColorSpace::GetLineSize(mColor, static_cast<unsigned short>(pixels));
}
