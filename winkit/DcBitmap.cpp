#include "winkit/DcBitmap.h"

#include "ui/WinGdi.h"
#include "ui/WinUser.h"

#include <cstdlib>

CDcBitmap::CDcBitmap()
{
    mDesktop = ::GetDesktopWindow();
    mDesktopDc = ::GetDC(mDesktop);
}

CDcBitmap::~CDcBitmap()
{
    CDcBitmap::ResetBuffer();
    ::ReleaseDC(mDesktop, mDesktopDc);
}

void CDcBitmap::CopyBitmap(HBITMAP source, int width, int height)
{
    if (mBitmap)
        return;
    if (!mMemoryDc)
        mMemoryDc = ::CreateCompatibleDC(mDesktopDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(std::abs(height)) * 4;
    void* bits = nullptr;
    mBitmap = ::CreateDIBSection(mMemoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    mBits = static_cast<unsigned char*>(bits);
    if (!mBitmap)
        return;
    HDC from = ::CreateCompatibleDC(mDesktopDc);
    HGDIOBJ oldSource = ::SelectObject(from, source);
    mOldObject = ::SelectObject(mMemoryDc, mBitmap);
    ::BitBlt(mMemoryDc, 0, 0, width, std::abs(height), from, 0, 0, SRCCOPY);
    ::SelectObject(mMemoryDc, mOldObject);
    mOldObject = nullptr;
    ::SelectObject(from, oldSource);
    ::DeleteDC(from);
}

void CDcBitmap::ResetBuffer()
{
    if (mMemoryDc)
        ::DeleteDC(mMemoryDc);
    if (mBitmap)
        ::DeleteObject(mBitmap);
    mMemoryDc = nullptr;
    mBitmap = nullptr;
    mBits = nullptr;
}

HBITMAP CDcBitmap::GetBitmap()
{
    return mBitmap;
}

HDC CDcBitmap::GetDc()
{
    return mMemoryDc;
}

unsigned char* CDcBitmap::GetBuffer()
{
    return mBits;
}
