#pragma once

// An offscreen world: a black pixel buffer of one pixel format, rows 16-byte aligned, top line first.

#include "quicktime/QDOffscreen.h"

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <memory>

struct AVFrame;
struct SwsContext;

// The record a PixMapHandle leads to; callers reach the pixels through the accessor calls.
struct PixMap
{
};

namespace quicktime
{
class CGWorld
{
public:
    // Null when the format or size is not one a world can have.
    static std::shared_ptr<CGWorld> Make(OSType pixelFormat, int width, int height);
    ~CGWorld();
    CGWorld(const CGWorld&) = delete;
    CGWorld& operator=(const CGWorld&) = delete;

    GWorldPtr GetPort() { return reinterpret_cast<GWorldPtr>(this); }
    PixMapHandle GetPixMap() { return &mPixMapPointer; }
    uint8_t* GetBase() const { return mPixels; }
    int GetRowBytes() const { return mRowBytes; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Draws a decoded frame over the whole world, scaled to it; false when it cannot be converted.
    bool Draw(const AVFrame& frame);

private:
    CGWorld() = default;
    void FillBlack();

    AVPixelFormat mFormat = AV_PIX_FMT_NONE;
    int mWidth = 0;
    int mHeight = 0;
    int mRowBytes = 0;
    uint8_t* mPixels = nullptr;
    PixMap mPixMap;
    PixMap* mPixMapPointer = &mPixMap;
    SwsContext* mScaler = nullptr;
};

// The live world of a port; null for one that was disposed or never made.
std::shared_ptr<CGWorld> FindGWorld(CGrafPtr port);
} // namespace quicktime
