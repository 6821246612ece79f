#include "winkit/BitmapFeeder.h"

#include "winkit/BitmapLoader.h"

#include "corekit/ColorSpace.h"
#include "corekit/VideoConverter.h"
#include "ui/WinGdi.h"
#include "ui/WinUser.h"

#include <new>

CBitmapFeeder::~CBitmapFeeder()
{
    CBitmapFeeder::ResetBuffer();
}

void CBitmapFeeder::SetBitmapWidth(unsigned short width)
{
    mBitmapWidth = width;
}

void CBitmapFeeder::SetBitmapHeight(unsigned short height)
{
    mBitmapHeight = height;
}

void CBitmapFeeder::SetNegativeHeight(bool negative)
{
    mNegativeHeight = negative;
}

void CBitmapFeeder::SetColor(EColorFormat color)
{
    mColor = color;
}

unsigned short CBitmapFeeder::GetBitmapWidth()
{
    return mBitmapWidth;
}

unsigned short CBitmapFeeder::GetBitmapHeight()
{
    return mBitmapHeight;
}

unsigned char* CBitmapFeeder::GetBuffer()
{
    if (!mBuffer)
        mBuffer = new (std::nothrow) unsigned char[GetBufferSize()];
    return mBuffer;
}

void CBitmapFeeder::ResetBuffer()
{
    delete[] mBuffer;
    mBuffer = nullptr;
}

unsigned short CBitmapFeeder::GetColorDepth() const
{
    switch (mColor)
    {
        case ColorRgb555:
        case ColorRgb565:
            return 16;
        case ColorRgb24:
            return 24;
        default:
            return 32;
    }
}

ULONG CBitmapFeeder::GetBufferSize()
{
    if (mBufferSize != 0)
        return mBufferSize;
    return static_cast<ULONG>(
        UColorSpace::GetImageSize(GetColorDepth(), GetBitmapWidth(), GetBitmapHeight()));
}

void CBitmapFeeder::SetConversion(CVideoConverter& converter, CBitmapLoader& loader)
{
    converter.SetOriginalWidth(static_cast<unsigned short>(loader.GetWidth()));
    int height = loader.GetHeight();
    converter.SetInputTopDown(height <= 0);
    converter.SetOriginalHeight(static_cast<unsigned short>(height < 0 ? -height : height));
    converter.SetInputColor(loader.GetColor());
    converter.SetTargetWidth(GetBitmapWidth());
    converter.SetTargetHeight(GetBitmapHeight());
    converter.SetOutputColor(GetColor());
    converter.SetOutputTopDown(mNegativeHeight);
}

CDcBitmapFeeder::CDcBitmapFeeder()
{
    mDesktop = ::GetDesktopWindow();
    mDesktopDc = ::GetDC(mDesktop);
}

CDcBitmapFeeder::~CDcBitmapFeeder()
{
    CDcBitmapFeeder::ResetBuffer();
    ::ReleaseDC(mDesktop, mDesktopDc);
}

unsigned char* CDcBitmapFeeder::GetBuffer()
{
    if (mBuffer)
        return mBuffer;
    if (!mMemoryDc)
        mMemoryDc = ::CreateCompatibleDC(mDesktopDc);
    // The header, with three colour masks behind it for 16-bit pixels.
    struct
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    unsigned short depth = GetColorDepth();
    info.header.biSize = depth == 16 ? sizeof(info) : sizeof(BITMAPINFOHEADER);
    info.header.biWidth = GetBitmapWidth();
    info.header.biHeight = mNegativeHeight ? -LONG(GetBitmapHeight()) : LONG(GetBitmapHeight());
    info.header.biPlanes = 1;
    info.header.biBitCount = depth;
    info.header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
    info.header.biSizeImage = GetBufferSize();
    bool green6 = mColor == ColorRgb565;
    info.masks[0] = green6 ? 0xF800 : 0x7C00;
    info.masks[1] = green6 ? 0x07E0 : 0x03E0;
    info.masks[2] = 0x001F;
    void* bits = nullptr;
    mBitmap = ::CreateDIBSection(mMemoryDc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                 nullptr, 0);
    mBuffer = static_cast<unsigned char*>(bits);
    return mBuffer;
}

void CDcBitmapFeeder::ResetBuffer()
{
    if (mMemoryDc)
        ::DeleteDC(mMemoryDc);
    if (mBitmap)
        ::DeleteObject(mBitmap);
    mMemoryDc = nullptr;
    mBitmap = nullptr;
    mOldObject = nullptr;
    mBufferSize = 0;
    // The bits were the DIB's.
    mBuffer = nullptr;
}

HBITMAP CDcBitmapFeeder::GetBitmap()
{
    return mBitmap;
}

HDC CDcBitmapFeeder::GetDc()
{
    return mMemoryDc;
}
