#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "win32/Types.h"

#include <vector>

// A picture buffer owned by its holder: |height| lines of the format's line size.
class COREKIT_API CBitmapImage
{
public:
    // bitmapWidth is the line width in pixels; 0 means the picture's width.
    CBitmapImage(EColorFormat color, short width, short height, short bitmapWidth);
    CBitmapImage(const CBitmapImage& other) = default;
    CBitmapImage& operator=(const CBitmapImage& other) = default;
    virtual ~CBitmapImage() = default;

    short GetInputLineSize() const;
    EColorFormat GetColor() const { return mColor; }
    short GetWidth() const { return mWidth; }
    short GetHeight() const { return mHeight; }
    short GetBitmapWidth() const { return mBitmapWidth; }
    unsigned char* GetBuffer() { return mBuffer.empty() ? nullptr : mBuffer.data(); }
    ULONG GetBufferSize() const { return static_cast<ULONG>(mBuffer.size()); }

private:
    EColorFormat mColor;
    short mWidth;
    short mHeight;
    short mBitmapWidth;
    std::vector<unsigned char> mBuffer;
};
