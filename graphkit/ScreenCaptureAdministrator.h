#pragma once

// Recording the screen, optionally with sound, into an AVI or Windows Media file through the video
// writer's chain; the writer's frame rate is also the capture rate. It runs until its owner stops it. A
// writer stopped before its streams end drops its file, so a stop ends the screen's stream first; a
// sound device's stream does not end that way, and a recording with sound is dropped when stopped.

#include "graphkit/VideoWriterAdministrator.h"

#include "winkit/ScreenCapture.h"

class GRAPHKIT_API CScreenCaptureAdministrator : public CVideoWriterAdministrator
{
public:
    CScreenCaptureAdministrator() = default;
    ~CScreenCaptureAdministrator() override;

    void SetCapture(EScreenCapture capture) { mCapture = capture; }
    void SetCaptureX(unsigned short x) { mCaptureX = x; }
    void SetCaptureY(unsigned short y) { mCaptureY = y; }
    void SetCaptureWidth(unsigned short width) { mCaptureWidth = width; }
    void SetCaptureHeight(unsigned short height) { mCaptureHeight = height; }
    void SetBlockSize(unsigned short blockSize) { mBlockSize = blockSize; }
    void SetWindow(HWND window) { mWindow = window; }
    void SetCaptureCursor(bool captureCursor) { mCaptureCursor = captureCursor; }
    void SetCaptureAudio(bool captureAudio) { mCaptureAudio = captureAudio; }
    void SetAudioSource(const char* source) { mAudioSource = source; }
    void SetAudioConnector(const char* connector) { mAudioConnector = connector; }

    bool CreateInputFilters() override;
    // The recording ends first: the screen's stream is asked to stop and the writer to complete its file
    // (for at most a few seconds), so that what was recorded is kept; then the graph stops.
    bool Stop() override;

protected:
    CString mAudioSource;
    CString mAudioConnector;
    EScreenCapture mCapture = ScreenCaptureScreen;
    unsigned short mCaptureX = 0;
    unsigned short mCaptureY = 0;
    unsigned short mCaptureWidth = 320;
    unsigned short mCaptureHeight = 240;
    HWND mWindow = nullptr;
    bool mCaptureCursor = true;
    bool mCaptureAudio = true;
    unsigned short mBlockSize = 4;
};
