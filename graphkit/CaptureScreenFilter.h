#pragma once

// The screen capture source: what is captured, the region, the cursor, the block rounding and the frame
// rate, handed to the filter's settings interface at each Create. The settings survive Release.

#include "graphkit/InputFilter.h"

#include "winkit/ScreenCapture.h"

struct IScreenCaptureSettings;

class GRAPHKIT_API CCaptureScreenFilter : public CInputFilter
{
public:
    CCaptureScreenFilter(CDirectShowGraph* graph, const char* name);
    ~CCaptureScreenFilter() override;

    void SetCapture(EScreenCapture capture) { mCapture = capture; }
    void SetX(unsigned short x) { mX = x; }
    void SetY(unsigned short y) { mY = y; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetWindow(HWND window) { mWindow = window; }
    void SetCaptureCursor(bool captureCursor) { mCaptureCursor = captureCursor; }
    void SetBlockSize(unsigned short blockSize) { mBlockSize = blockSize; }
    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }

    // The filter and its settings interface, then every setting; the filter's answers to the settings do
    // not count. On failure released again.
    bool Create() override;
    void Release() override;

    // "Video Out".
    CFilterPin* GetOutputPin() const { return mVideoOutPin; }

protected:
    IScreenCaptureSettings* mSettings = nullptr;
    CFilterPin* mVideoOutPin;
    EScreenCapture mCapture = ScreenCaptureScreen;
    unsigned short mX = 0;
    unsigned short mY = 0;
    unsigned short mWidth = 320;
    unsigned short mHeight = 240;
    HWND mWindow = nullptr;
    bool mCaptureCursor = true;
    unsigned short mBlockSize = 4;
    double mFrameRate = 25.0;
};
