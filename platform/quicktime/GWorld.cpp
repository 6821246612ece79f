#include "quicktime/GWorld.h"

#include "quicktime/Formats.h"
#include "quicktime/Toolbox.h"

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace quicktime
{
namespace
{
int SwsColorSpace(AVColorSpace space)
{
    switch (space)
    {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        case AVCOL_SPC_SMPTE240M:
            return SWS_CS_SMPTE240M;
        default:
            return SWS_CS_ITU601;
    }
}
} // namespace

std::shared_ptr<CGWorld> CGWorld::Make(OSType pixelFormat, int width, int height)
{
    const AVPixelFormat format = UFormats::PixelFormatOf(pixelFormat);
    if (format == AV_PIX_FMT_NONE || width <= 0 || height <= 0)
        return nullptr;
    // Whole 4:2:2 pairs: an odd width still has its last pair.
    const int packed = av_image_get_linesize(format, width, 0);
    if (packed <= 0)
        return nullptr;
    const int64_t rowBytes = (int64_t(packed) + 15) / 16 * 16;
    if (rowBytes * height > (int64_t(1) << 31))
        return nullptr;
    std::shared_ptr<CGWorld> world(new CGWorld);
    world->mFormat = format;
    world->mWidth = width;
    world->mHeight = height;
    world->mRowBytes = int(rowBytes);
    world->mPixels = static_cast<uint8_t*>(av_malloc(size_t(rowBytes * height)));
    if (!world->mPixels)
        return nullptr;
    world->FillBlack();
    return world;
}

CGWorld::~CGWorld()
{
    sws_freeContext(mScaler);
    av_free(mPixels);
}

void CGWorld::FillBlack()
{
    const size_t size = size_t(mRowBytes) * size_t(mHeight);
    memset(mPixels, 0, size);
    // Opaque alpha, and black at video levels (Y 16, Cb and Cr 128) in the byte order of each format.
    const uint8_t* pattern = nullptr;
    static const uint8_t kBgra[] = {0, 0, 0, 255}, kRgba[] = {0, 0, 0, 255}, kAbgr[] = {255, 0, 0, 0};
    static const uint8_t kUyvy[] = {128, 16, 128, 16}, kYuyv[] = {16, 128, 16, 128};
    switch (mFormat)
    {
        case AV_PIX_FMT_BGRA:
            pattern = kBgra;
            break;
        case AV_PIX_FMT_RGBA:
            pattern = kRgba;
            break;
        case AV_PIX_FMT_ABGR:
            pattern = kAbgr;
            break;
        case AV_PIX_FMT_UYVY422:
            pattern = kUyvy;
            break;
        case AV_PIX_FMT_YUYV422:
        case AV_PIX_FMT_YVYU422:
            pattern = kYuyv;
            break;
        default:
            return;
    }
    for (size_t i = 0; i + 4 <= size; i += 4)
        memcpy(mPixels + i, pattern, 4);
}

bool CGWorld::Draw(const AVFrame& frame)
{
    mScaler = sws_getCachedContext(mScaler, frame.width, frame.height, AVPixelFormat(frame.format), mWidth,
                                   mHeight, mFormat, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!mScaler)
        return false;
    // Decoders tell their matrix and range; RGB worlds are full range, YCbCr worlds video range.
    const bool full = frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P ||
                      frame.format == AV_PIX_FMT_YUVJ422P || frame.format == AV_PIX_FMT_YUVJ444P;
    const int* coefficients = sws_getCoefficients(SwsColorSpace(frame.colorspace));
    const bool yuvOut =
        mFormat == AV_PIX_FMT_UYVY422 || mFormat == AV_PIX_FMT_YUYV422 || mFormat == AV_PIX_FMT_YVYU422;
    sws_setColorspaceDetails(mScaler, coefficients, full ? 1 : 0, coefficients, yuvOut ? 0 : 1, 0, 1 << 16,
                             1 << 16);
    uint8_t* planes[4] = {mPixels, nullptr, nullptr, nullptr};
    const int strides[4] = {mRowBytes, 0, 0, 0};
    return sws_scale(mScaler, frame.data, frame.linesize, 0, frame.height, planes, strides) == mHeight;
}

QDErr QTNewGWorld(GWorldPtr* offscreenGWorld, OSType pixelFormat, const Rect* boundsRect, CTabHandle,
                  GDHandle, GWorldFlags)
{
    if (!offscreenGWorld)
        return paramErr;
    *offscreenGWorld = nullptr;
    if (!boundsRect || boundsRect->right <= boundsRect->left || boundsRect->bottom <= boundsRect->top)
        return paramErr;
    if (UFormats::PixelFormatOf(pixelFormat) == AV_PIX_FMT_NONE)
        return cDepthErr;
    std::shared_ptr<CGWorld> world = CGWorld::Make(pixelFormat, boundsRect->right - boundsRect->left,
                                                   boundsRect->bottom - boundsRect->top);
    if (!world)
        return memFullErr;
    Toolbox().pixMaps.Add(world->GetPixMap(), world);
    Toolbox().worlds.Add(world->GetPort(), world);
    *offscreenGWorld = world->GetPort();
    return noErr;
}

void DisposeGWorld(GWorldPtr offscreenGWorld)
{
    std::shared_ptr<CGWorld> world = Toolbox().worlds.Remove(offscreenGWorld);
    if (world)
        Toolbox().pixMaps.Remove(world->GetPixMap());
}

PixMapHandle GetGWorldPixMap(GWorldPtr offscreenGWorld)
{
    std::shared_ptr<CGWorld> world = Toolbox().worlds.Find(offscreenGWorld);
    return world ? world->GetPixMap() : nullptr;
}

Boolean LockPixels(PixMapHandle pm)
{
    return Toolbox().pixMaps.Find(pm) != nullptr;
}

void UnlockPixels(PixMapHandle) {}

Ptr GetPixBaseAddr(PixMapHandle pm)
{
    std::shared_ptr<CGWorld> world = Toolbox().pixMaps.Find(pm);
    return world ? reinterpret_cast<Ptr>(world->GetBase()) : nullptr;
}

SInt32 QTGetPixMapHandleRowBytes(PixMapHandle pm)
{
    std::shared_ptr<CGWorld> world = Toolbox().pixMaps.Find(pm);
    return world ? world->GetRowBytes() : 0;
}

std::shared_ptr<CGWorld> FindGWorld(CGrafPtr port)
{
    return Toolbox().worlds.Find(port);
}
} // namespace quicktime
