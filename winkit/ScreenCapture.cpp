#include "winkit/ScreenCapture.h"

#include "ui/WinGdi.h"
#include "ui/WinUser.h"
#include "win32/Thread.h"

#include <algorithm>

CScreenCapture::CScreenCapture()
{
    mScreenWidth = static_cast<unsigned short>(::GetSystemMetrics(SM_CXSCREEN));
    mScreenHeight = static_cast<unsigned short>(::GetSystemMetrics(SM_CYSCREEN));
    switch (::GetDeviceCaps(mDesktopDc, BITSPIXEL))
    {
        case 16:
            SetColor(ColorRgb565);
            break;
        case 24:
            SetColor(ColorRgb24);
            break;
        case 32:
            SetColor(ColorRgb32);
            break;
        default:
            SetColor(ColorNone);
            break;
    }
}

unsigned short CScreenCapture::GetBitmapWidth()
{
    return mBitmapWidth != 0 ? mBitmapWidth : GetWidth();
}

unsigned short CScreenCapture::GetBitmapHeight()
{
    return mBitmapHeight != 0 ? mBitmapHeight : GetHeight();
}

void CScreenCapture::SetCapture(EScreenCapture capture)
{
    mCapture = capture;
    CDcBitmapFeeder::SetBitmapWidth(0);
    CDcBitmapFeeder::SetBitmapHeight(0);
    if (capture == ScreenCaptureWindow && !mWindow)
        SetWindow(::GetForegroundWindow());
}

void CScreenCapture::SetWindow(HWND window)
{
    mWindow = window;
    RECT r;
    if (window && ::GetWindowRect(window, &r))
    {
        mWidth = static_cast<unsigned short>(std::clamp<LONG>(r.right - r.left, 0, 0xFFFF));
        mHeight = static_cast<unsigned short>(std::clamp<LONG>(r.bottom - r.top, 0, 0xFFFF));
    }
}

void CScreenCapture::SetWidth(unsigned short width)
{
    mWidth = width;
    CDcBitmapFeeder::SetBitmapWidth(0);
}

void CScreenCapture::SetHeight(unsigned short height)
{
    mHeight = height;
    CDcBitmapFeeder::SetBitmapHeight(0);
}

void CScreenCapture::SetBlockSize(unsigned short blockSize)
{
    switch (blockSize)
    {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 32:
        case 64:
            mBlockSize = blockSize;
            break;
        default:
            break;
    }
}

unsigned short CScreenCapture::AdjustWidth(unsigned short value, bool roundUp) const
{
    if (value < 32)
        return 32;
    if (mBlockSize == 0 || value % mBlockSize == 0)
        return value;
    int below = value / mBlockSize * mBlockSize;
    // The next multiple above may not fit in 16 bits; the one below always does.
    int above = below + mBlockSize;
    return static_cast<unsigned short>(roundUp && above <= 0xFFFF ? above : below);
}

unsigned short CScreenCapture::AdjustHeight(unsigned short value, bool roundUp) const
{
    return AdjustWidth(value, roundUp);
}

unsigned short CScreenCapture::CaptureExtent(unsigned short size, unsigned short screen,
                                             LONG windowSize) const
{
    switch (mCapture)
    {
        case ScreenCaptureRegion:
        case ScreenCaptureCursor:
            return size != 0 && size < screen ? AdjustWidth(size, true) : AdjustWidth(screen, false);
        case ScreenCaptureWindow:
            // A window that grew since it was chosen no longer fits its capture.
            return windowSize < 0 || windowSize > size ? 0 : AdjustWidth(size, true);
        default:
            return AdjustWidth(screen, false);
    }
}

unsigned short CScreenCapture::CaptureStart(unsigned short origin, unsigned short size, bool regionSet,
                                            unsigned short screen, LONG windowStart, LONG pointer,
                                            unsigned short extent) const
{
    // A start that would lie left of (above) the screen is the screen's edge.
    auto onScreen = [](LONG value)
    { return static_cast<unsigned short>(std::clamp<LONG>(value, 0, 0xFFFF)); };
    switch (mCapture)
    {
        case ScreenCaptureRegion:
        {
            if (!regionSet)
                return 0;
            LONG rounded = AdjustWidth(size, true);
            if (origin + rounded <= screen)
                return origin;
            return size <= screen ? onScreen(screen - rounded) : 0;
        }
        case ScreenCaptureWindow:
            return windowStart >= 0 ? onScreen(windowStart) : 0;
        case ScreenCaptureCursor:
        {
            LONG half = extent / 2;
            if (pointer + half > screen)
                return onScreen(LONG(screen) - extent);
            if (pointer < half)
                return 0;
            return onScreen(pointer - half);
        }
        default:
            return 0;
    }
}

unsigned short CScreenCapture::GetWidth()
{
    RECT r{};
    bool readable = mCapture == ScreenCaptureWindow && !::IsIconic(mWindow) && ::GetWindowRect(mWindow, &r);
    return CaptureExtent(mWidth, mScreenWidth, readable ? r.right - r.left : -1);
}

unsigned short CScreenCapture::GetHeight()
{
    RECT r{};
    bool readable = mCapture == ScreenCaptureWindow && !::IsIconic(mWindow) && ::GetWindowRect(mWindow, &r);
    return CaptureExtent(mHeight, mScreenHeight, readable ? r.bottom - r.top : -1);
}

unsigned short CScreenCapture::GetX()
{
    RECT r{};
    bool readable = mCapture == ScreenCaptureWindow && ::GetWindowRect(mWindow, &r);
    POINT p{};
    if (mCapture == ScreenCaptureCursor)
        ::GetCursorPos(&p);
    unsigned short extent = mCapture == ScreenCaptureCursor ? GetWidth() : 0;
    return CaptureStart(mX, mWidth, mWidth != 0 && mHeight != 0, mScreenWidth, readable ? r.left : -1, p.x,
                        extent);
}

unsigned short CScreenCapture::GetY()
{
    RECT r{};
    bool readable = mCapture == ScreenCaptureWindow && ::GetWindowRect(mWindow, &r);
    POINT p{};
    if (mCapture == ScreenCaptureCursor)
        ::GetCursorPos(&p);
    unsigned short extent = mCapture == ScreenCaptureCursor ? GetHeight() : 0;
    return CaptureStart(mY, mHeight, mWidth != 0 && mHeight != 0, mScreenHeight, readable ? r.top : -1, p.y,
                        extent);
}

bool CScreenCapture::Capture()
{
    unsigned short width = GetWidth(), height = GetHeight();
    if (width == 0 || height == 0)
        return false;
    GetBuffer();
    // Without a bitmap nothing can be grabbed.
    if (!mBitmap)
        return false;
    int left = GetX(), top = GetY();
    mOldObject = ::SelectObject(mMemoryDc, mBitmap);
    // A screen that cannot be read is a failed capture, not a picture.
    bool grabbed = ::BitBlt(mMemoryDc, 0, 0, width, height, mDesktopDc, left, top, SRCCOPY) != FALSE;
    POINT p{};
    HICON cursor = nullptr;
    if (grabbed && mWantCursor && ::GetCursorPos(&p) && (cursor = GetCurrentCursor()) != nullptr)
    {
        ICONINFO info{};
        if (::GetIconInfo(cursor, &info))
        {
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            ::DrawIcon(mMemoryDc, p.x - LONG(info.xHotspot) - left, p.y - LONG(info.yHotspot) - top, cursor);
        }
    }
    // A bitmap larger than the capture is white around it.
    LONG bitmapWidth = GetBitmapWidth(), bitmapHeight = GetBitmapHeight();
    auto white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    if (bitmapWidth > width)
    {
        RECT band{width, 0, bitmapWidth, bitmapHeight};
        ::FillRect(mMemoryDc, &band, white);
    }
    if (bitmapHeight > height)
    {
        RECT band{0, height, bitmapWidth, bitmapHeight};
        ::FillRect(mMemoryDc, &band, white);
    }
    ::SelectObject(mMemoryDc, mOldObject);
    mOldObject = nullptr;
    return grabbed;
}

HICON CScreenCapture::GetCurrentCursor()
{
    POINT p{};
    ::GetCursorPos(&p);
    DWORD self = ::GetCurrentThreadId();
    DWORD owner = ::GetWindowThreadProcessId(::WindowFromPoint(p), nullptr);
    // The cursor belongs to the input of the window under the mouse: read it there.
    if (owner != 0 && owner != self && ::AttachThreadInput(self, owner, TRUE))
    {
        HICON cursor = ::GetCursor();
        ::AttachThreadInput(self, owner, FALSE);
        if (cursor)
            return cursor;
    }
    return ::GetCursor();
}
