#pragma once

// The device inputs: a sound capture device (with a tee whose preview branch feeds the audio indicator,
// which draws the level as video), the screen (with the sound optionally), and a video capture device
// with its sound.

#include "graphkit/InputStage.h"

#include "ui/afx/String.h"
#include "winkit/ScreenCapture.h"

class CAudioCapture;
class CAudioIndicatorWrapper;
class CCaptureScreenFilter;
class CTeeFilter;
class CVideoCapture;

class GRAPHKIT_API CAudioCaptureInputFilters : public CInputStage
{
public:
    explicit CAudioCaptureInputFilters(CDirectShowGraph* graph, bool withIndicator = true);
    ~CAudioCaptureInputFilters() override;

    void SetDeviceName(const char* name) { mDeviceName = name; }
    void SetConnectorName(const char* name) { mConnectorName = name; }

    bool MakeFilters() override;
    bool CreateFilters() override;
    void Release() override;
    // With the indicator: its level picture once it is connected.
    CFilterPin* GetVideoPin() override;
    // With the indicator the tee's capture branch, else the device's output.
    CFilterPin* GetAudioPin() override;
    bool ConnectFilters() override;
    void DisconnectFilters() override;
    // The device's filter, once made.
    CAudioCapture* GetAudioCapture() const { return mAudioCapture; }

protected:
    CAudioCapture* mAudioCapture = nullptr;
    CString mDeviceName;
    CString mConnectorName;
    CTeeFilter* mTee = nullptr;
    CAudioIndicatorWrapper* mAudioIndicator = nullptr;
    bool mWithIndicator;
};

class GRAPHKIT_API CScreenCaptureInputFilters : public CAudioCaptureInputFilters
{
public:
    explicit CScreenCaptureInputFilters(CDirectShowGraph* graph);
    ~CScreenCaptureInputFilters() override;

    void SetCapture(EScreenCapture capture) { mCapture = capture; }
    void SetX(short x) { mX = x; }
    void SetY(short y) { mY = y; }
    void SetWidth(short width) { mWidth = width; }
    void SetHeight(short height) { mHeight = height; }
    void SetWindow(HWND window) { mWindow = window; }
    void SetCaptureCursor(bool captureCursor) { mCaptureCursor = captureCursor; }
    void SetCaptureAudio(bool captureAudio) { mCaptureAudio = captureAudio; }
    void SetBlockSize(unsigned short blockSize) { mBlockSize = blockSize; }
    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }

    // The screen's settings, then the sound's filters when it is captured too.
    bool MakeFilters() override;
    bool CreateFilters() override;
    // The screen capture filter only; the sound's filters go with the stage.
    void Release() override;
    CFilterPin* GetVideoPin() override;
    CFilterPin* GetAudioPin() override;
    // Nothing to connect.
    bool ConnectFilters() override { return true; }

protected:
    CCaptureScreenFilter* mScreenCapture;
    EScreenCapture mCapture = ScreenCaptureScreen;
    short mX = 0;
    short mY = 0;
    short mWidth = 320;
    short mHeight = 240;
    HWND mWindow = nullptr;
    bool mCaptureCursor = true;
    bool mCaptureAudio = true;
    unsigned short mBlockSize = 4;
    double mFrameRate = 25.0;
};

class GRAPHKIT_API CVideoCaptureInputFilters : public CAudioCaptureInputFilters
{
public:
    explicit CVideoCaptureInputFilters(CDirectShowGraph* graph);
    ~CVideoCaptureInputFilters() override;

    void SetVideoDeviceName(const char* name) { mVideoDeviceName = name; }

    bool MakeFilters() override;
    bool CreateFilters() override;
    void Release() override;
    CFilterPin* GetVideoPin() override;

protected:
    CVideoCapture* mVideoCapture = nullptr;
    CString mVideoDeviceName;
};
