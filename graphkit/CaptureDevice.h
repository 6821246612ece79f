#pragma once

// A capture device the media system registry lists: its friendly and display names, and, while selected,
// a private graph with the device's filter in it (for an audio device, its input lines). UI thread only.

#include "graphkit/CaptureFilter.h"

class CDirectShowGraph;

class GRAPHKIT_API CCaptureDevice
{
public:
    CCaptureDevice() = default;
    // Deselects.
    virtual ~CCaptureDevice();
    // The private graph and filter are owned.
    CCaptureDevice(const CCaptureDevice&) = delete;
    CCaptureDevice& operator=(const CCaptureDevice&) = delete;

    void SetDeviceName(const char* name) { mDeviceName = name; }
    CString& GetDeviceName() { return mDeviceName; }
    void SetDisplayName(const char* name) { mDisplayName = name; }
    CString& GetDisplayName() { return mDisplayName; }

    // A private graph and the device's filter in it, made once; a graph that cannot be made stays until
    // Deselect, so that a later Select does nothing.
    void Select();
    // Safe when nothing is selected.
    void Deselect();

protected:
    // The device's filter wrapper on the private graph; null in the base.
    virtual CCaptureFilter* CreateCaptureFilter();

    CString mDeviceName;
    CString mDisplayName;
    CDirectShowGraph* mGraph = nullptr;
    CCaptureFilter* mCaptureFilter = nullptr;
};

class GRAPHKIT_API CVideoCaptureDevice : public CCaptureDevice
{
protected:
    // "Video Capture".
    CCaptureFilter* CreateCaptureFilter() override;
};

class GRAPHKIT_API CAudioCaptureDevice : public CCaptureDevice
{
public:
    // The selected filter's input lines: 0 and null when none is selected.
    LONG GetAudioConnectorCount() const;
    CCaptureConnector* GetAudioConnector(LONG index) const;
    CCaptureConnector* FindAudioConnector(const char* name) const;

protected:
    // "Audio Capture".
    CCaptureFilter* CreateCaptureFilter() override;

private:
    CAudioCapture* Capture() const { return static_cast<CAudioCapture*>(mCaptureFilter); }
};
