#include "corekit/AudioLevelPicture.h"

#include "corekit/ColorSpace.h"

#include <cstring>

namespace
{
struct SLevelEntry
{
    LONG start1;
    LONG start2;
    LONG stop1;
    LONG stop2;
    unsigned short level;
};

void Store16(unsigned char* pixel, unsigned short value)
{
    pixel[0] = static_cast<unsigned char>(value & 0xFF);
    pixel[1] = static_cast<unsigned char>(value >> 8);
}
} // namespace

CAudioLevelPicture::CAudioLevelPicture()
{
    BuildGradient();
}

CAudioLevelPicture::~CAudioLevelPicture()
{
    for (int i = 0; i < mQueue.GetItemCount(); ++i)
        delete static_cast<SLevelEntry*>(mQueue.GetAt(i));
    mQueue.RemoveAll();
}

void CAudioLevelPicture::SetColor(EColorFormat color)
{
    mColor = color;
    BuildGradient();
}

void CAudioLevelPicture::SetWidth(unsigned short width)
{
    mWidth = width;
    BuildGradient();
}

void CAudioLevelPicture::SetTopDown(bool topDown)
{
    mTopDown = topDown;
    BuildGradient();
}

void CAudioLevelPicture::MakePixel(unsigned char* pixel, unsigned char red, unsigned char green,
                                   unsigned char blue)
{
    switch (mColor)
    {
        case ColorRgb555:
            Store16(pixel, UColorSpace::MakeRgb555(red, green, blue));
            break;
        case ColorRgb565:
            Store16(pixel, UColorSpace::MakeRgb565(red, green, blue));
            break;
        case ColorRgb24:
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
            break;
        case ColorRgba32:
        case ColorRgb32:
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
            pixel[3] = 0;
            break;
        default:
            break;
    }
}

void CAudioLevelPicture::BuildGradient()
{
    const ULONG pixelSize = UColorSpace::GetPixelSize(mColor);
    const ULONG rowSize = pixelSize * mWidth;
    mGradientSize = static_cast<LONG>(rowSize * kHeight);
    // Formats that MakePixel does not write come out as zero bytes rather than stale memory.
    std::vector<unsigned char>(static_cast<size_t>(mGradientSize), 0).swap(mGradient);
    for (int i = 0; i < kHeight; ++i)
    {
        const unsigned char red = static_cast<unsigned char>(mTopDown ? 255 - i : i);
        const unsigned char green = static_cast<unsigned char>(mTopDown ? i : 255 - i);
        unsigned char* row = mGradient.data() + i * rowSize;
        for (unsigned short x = 0; x < mWidth; ++x)
            MakePixel(row + x * pixelSize, red, green, 0);
    }
}

void CAudioLevelPicture::AddLevel(unsigned char* data, ULONG length, LONG start1, LONG start2, LONG stop1,
                                  LONG stop2)
{
    auto* entry = new SLevelEntry;
    entry->start1 = start1;
    entry->start2 = start2;
    entry->stop1 = stop1;
    entry->stop2 = stop2;
    entry->level = static_cast<unsigned short>(Process(data, length) / 128);
    mQueue.Add(entry);
}

bool CAudioLevelPicture::GetNextImage(unsigned char* picture, LONG* start, LONG* stop)
{
    if (mQueue.GetItemCount() == 0)
        return false;
    auto* entry = static_cast<SLevelEntry*>(mQueue.GetAt(0));
    mQueue.RemoveAt(0);
    start[0] = entry->start1;
    start[1] = entry->start2;
    stop[0] = entry->stop1;
    stop[1] = entry->stop2;

    if (mGradientSize != 0)
        std::memcpy(picture, mGradient.data(), static_cast<size_t>(mGradientSize));
    // Black out the rows above the level, so that the bar grows from the bottom of the picture.
    const ULONG pixelSize = UColorSpace::GetPixelSize(mColor);
    const ULONG rowSize = pixelSize * mWidth;
    const int level = entry->level;
    const int first = mTopDown ? 0 : level + 1;
    const int last = mTopDown ? 254 - level : kHeight - 1;
    for (int row = first; row <= last; ++row)
    {
        unsigned char* line = picture + row * rowSize;
        for (unsigned short x = 0; x < mWidth; ++x)
            MakePixel(line + x * pixelSize, 0, 0, 0);
    }
    delete entry;
    return true;
}
