#pragma once

#include "winkit/BitmapFeeder.h"
#include "winkit/Export.h"

#include "win32/Types.h"

// What a screen capture grabs.
enum EScreenCapture : LONG
{
    ScreenCaptureScreen = 0,   // the whole screen
    ScreenCaptureRegion = 100, // a fixed region
    ScreenCaptureWindow = 101, // one window
    ScreenCaptureCursor = 102  // a region centred on the mouse cursor
};

// Grabs a part of the screen into the feeder's DIB, optionally with the mouse cursor drawn in. Sizes are
// rounded to a block size so that video encoders take them. The screen's size is read once, when made.
class WINKIT_API CScreenCapture : public CDcBitmapFeeder
{
public:
    // The colour follows the screen's pixels: 16 bits give 102, 24 give 103, 32 give 107, others 0.
    CScreenCapture();

    // The feeder's size when one was set, else the capture's.
    unsigned short GetBitmapWidth() override;
    unsigned short GetBitmapHeight() override;

    // Clears the feeder's size, so the bitmap follows the capture's; the window mode without a window
    // takes the foreground window.
    void SetCapture(EScreenCapture capture);
    // The window's current size becomes the capture size, when its rectangle can be read.
    void SetWindow(HWND window);
    void SetX(unsigned short x) { mX = x; }
    void SetY(unsigned short y) { mY = y; }
    // Each clears the feeder's width (height).
    void SetWidth(unsigned short width);
    void SetHeight(unsigned short height);
    void SetWantCursor(bool wantCursor) { mWantCursor = wantCursor; }
    // Taken only when it is 1, 2, 4, 8, 16, 32 or 64.
    void SetBlockSize(unsigned short blockSize);

    EScreenCapture GetCapture() const { return mCapture; }
    bool GetWantCursor() const { return mWantCursor; }
    unsigned short GetBlockSize() const { return mBlockSize; }
    unsigned short GetScreenWidth() const { return mScreenWidth; }
    unsigned short GetScreenHeight() const { return mScreenHeight; }
    HWND GetWindow() const { return mWindow; }

    // The capture rectangle now.
    unsigned short GetX();
    unsigned short GetY();
    unsigned short GetWidth();
    unsigned short GetHeight();

    // Below 32: 32; else, off the block size, the next multiple above (round up) or below.
    unsigned short AdjustWidth(unsigned short value, bool roundUp) const;
    unsigned short AdjustHeight(unsigned short value, bool roundUp) const;

    // One picture of the screen into the bitmap; false when there is nothing to capture or the screen
    // cannot be read.
    bool Capture();
    // The cursor shown at the mouse position.
    HICON GetCurrentCursor();

protected:
    // One axis of the capture rectangle: the region's origin and size, the screen's size, the window's
    // start and size on the screen (-1: cannot be read), the pointer and the capture extent.
    unsigned short CaptureExtent(unsigned short size, unsigned short screen, LONG windowSize) const;
    unsigned short CaptureStart(unsigned short origin, unsigned short size, bool regionSet,
                                unsigned short screen, LONG windowStart, LONG pointer,
                                unsigned short extent) const;

    EScreenCapture mCapture = ScreenCaptureScreen;
    HWND mWindow = nullptr;
    unsigned short mScreenWidth = 0;
    unsigned short mScreenHeight = 0;
    unsigned short mX = 0;
    unsigned short mY = 0;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    bool mWantCursor = false;
    unsigned short mBlockSize = 4;
};
