#pragma once

#include "corekit/AudioIndicator.h"
#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "corekit/PointerList.h"
#include "win32/Types.h"

#include <vector>

// Turns the level of each block of PCM audio into the picture of a level bar, queued with the block's
// times until it is fetched. The bar is 256 rows high: green at low levels, reaching red at the top.
class COREKIT_API CAudioLevelPicture : public CAudioIndicator
{
public:
    CAudioLevelPicture();
    CAudioLevelPicture(const CAudioLevelPicture&) = delete;
    CAudioLevelPicture& operator=(const CAudioLevelPicture&) = delete;
    ~CAudioLevelPicture() override;

    void SetColor(EColorFormat color);
    void SetWidth(unsigned short width);
    void SetTopDown(bool topDown);
    EColorFormat GetColor() const { return mColor; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return kHeight; }
    bool GetTopDown() const { return mTopDown; }
    LONG GetImageSize() const { return mGradientSize; }
    void SetFlag(bool flag) { mFlag = flag; }
    bool GetFlag() const { return mFlag; }

    // Measures the block and queues its level (0 ... 256) with the block's start and stop times.
    void AddLevel(unsigned char* data, ULONG length, LONG start1, LONG start2, LONG stop1, LONG stop2);
    // Draws the oldest queued level into picture (GetImageSize bytes) and hands out its times;
    // false, with nothing written, when the queue is empty.
    bool GetNextImage(unsigned char* picture, LONG* start, LONG* stop);
    // One pixel of the picture's format; formats other than the RGB ones write nothing.
    void MakePixel(unsigned char* pixel, unsigned char red, unsigned char green, unsigned char blue);

private:
    static const unsigned short kHeight = 256;

    void BuildGradient();

    CPointerList mQueue;
    EColorFormat mColor = ColorRgb32;
    unsigned short mWidth = 4;
    bool mTopDown = true;
    std::vector<unsigned char> mGradient;
    LONG mGradientSize = 0;
    bool mFlag = false;
};
