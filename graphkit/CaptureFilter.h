#pragma once

// Wrappers of capture devices' filters: found by name in their device category, the audio one with the
// device's input lines and the chosen line switched on. UI thread only.

#include "graphkit/InputFilter.h"

#include "corekit/PointerList.h"

// One input line of an audio device ("Microphone", "Line-in", ...): an input pin of its filter.
class GRAPHKIT_API CCaptureConnector
{
public:
    virtual ~CCaptureConnector() = default;

    void SetName(const char* name) { mName = name; }
    CString& GetName() { return mName; }

private:
    CString mName;
};

class GRAPHKIT_API CCaptureFilter : public CInputFilter
{
public:
    CCaptureFilter(CDirectShowGraph* graph, const char* name);

    // The name text that identifies the device: its friendly name, or a display name whose text after the
    // first backslash is the friendly name.
    void SetDeviceName(const char* name) { mDeviceName = name; }

    bool Create() override;
    virtual bool CreateHardwareFilter();
    // The category's device whose friendly name is the device name (SameName), bound as the filter; true
    // when a filter is held afterwards.
    virtual bool CreateHardwareFilterByCategory(GUID category);

    // The texts after their first backslash (the whole text without one) are equal ignoring case.
    static bool SameName(const char* a, const char* b);

protected:
    CString mDeviceName;
    GUID mDeviceCategory = GUID_NULL;
};

class GRAPHKIT_API CVideoCapture : public CCaptureFilter
{
public:
    CVideoCapture(CDirectShowGraph* graph, const char* name);
};

class GRAPHKIT_API CAudioCapture : public CCaptureFilter
{
public:
    CAudioCapture(CDirectShowGraph* graph, const char* name);
    ~CAudioCapture() override;
    // The connectors own what they point to.
    CAudioCapture(const CAudioCapture&) = delete;
    CAudioCapture& operator=(const CAudioCapture&) = delete;

    void SetAudioConnector(const char* name) { mAudioConnector = name; }
    // Kept for the stages; the wrapper itself does not use it.
    void SetMuteInput(bool mute) { mMuteInput = mute; }

    // The filter, then its input lines, then the chosen line switched on.
    bool Create() override;
    // The connectors first.
    void Release() override;

    void PopulateAudioConnectors();
    void ClearAudioConnectors();
    void AddAudioConnector(CCaptureConnector* connector);
    void RemoveAudioConnector(CCaptureConnector* connector);
    LONG GetAudioConnectorCount() const;
    // Borrowed; null for a bad index or name.
    CCaptureConnector* GetAudioConnector(LONG index) const;
    CCaptureConnector* FindAudioConnector(const char* name) const;

    // Every input pin named exactly as the audio connector is switched on, at automatic gain.
    void ActivateAudioConnector();
    void ActivateInputPin(IPin* pin);

private:
    CString mAudioConnector;
    CPointerList mConnectors; // of owned CCaptureConnector
    bool mMuteInput = true;
};
