#pragma once

// Keeps an audio capture source on a device that is there and on its microphone input: an empty device
// becomes the first capture device, and a device chosen gets its first connector named like a microphone.

#include "mediapanels/Export.h"

#include "corekit/Listener.h"

class CAudioSource;

class MEDIAPANELS_API CAudioSourceMonitor : public CListener
{
public:
    CAudioSourceMonitor() = default;
    CAudioSourceMonitor(const CAudioSourceMonitor&) = default;
    CAudioSourceMonitor& operator=(const CAudioSourceMonitor&) = default;
    ~CAudioSourceMonitor() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // Rebinds, then FirstDevice.
    virtual void SetAudioSource(CAudioSource* source);
    virtual void FirstDevice();
    virtual void SideEffectDeviceChanged();

    CAudioSource* GetAudioSource() const { return mAudioSource; }

protected:
    CAudioSource* mAudioSource = nullptr;
};
