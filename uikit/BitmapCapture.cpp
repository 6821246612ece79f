#include "uikit/BitmapCapture.h"

#include <memory>
#include <new>

void CBitmapCapture::Initialize()
{
    SetOriginalWidth(mOriginalWidth);
    SetOriginalHeight(mOriginalHeight);
    SetTargetWidth(mOriginalWidth);
    SetTargetHeight(mOriginalHeight);
    SetOutputColor(ColorRgba32);
    CVideoConverter::Initialize();
}

CBitmap* CBitmapCapture::MakeBitmap(unsigned char* frame, EColorFormat format, unsigned short width,
                                    unsigned short height)
{
    if (!frame || width == 0 || height == 0)
        return nullptr;
    SetInputFormat(format, width, height);
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[size_t(width) * 4 * height]);
    if (!pixels || !Convert(frame, pixels.get(), 0))
        return nullptr;
    auto* bitmap = new CBitmap;
    if (!bitmap->CreateBitmap(width, height, 1, 32, pixels.get()))
    {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}
