/*
 * Fills in an audio source's device and connector when they are not chosen by hand. Binding a
 * source without a device sets the first one found, and the resulting device notification leads
 * through Respond to the choice of a connector. A source that already names a device is left as it
 * is when bound.
 */
#include "mediapanels/AudioSourceMonitor.h"

#include "mediapanels/ControllerUtils.h"

#include "graphkit/CaptureDevice.h"
#include "graphkit/CaptureFilter.h"
#include "graphkit/DirectShowSystem.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/ModelCodes.h"

#include <cstring>

bool CAudioSourceMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyAudioSourceDevice)
    {
        SideEffectDeviceChanged();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

void CAudioSourceMonitor::SetAudioSource(CAudioSource* source)
{
    // Bound first, so that the monitor is already listening when FirstDevice sets a device.
    UControllerUtils::Bind(this, mAudioSource, source);
    FirstDevice();
}

void CAudioSourceMonitor::FirstDevice()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!mAudioSource || !system || !mAudioSource->GetDevice().IsEmpty())
        return;
    if (CAudioCaptureDevice* device = system->GetAudioDevice(0))
        mAudioSource->SetDevice(device->GetDeviceName());
}

void CAudioSourceMonitor::SideEffectDeviceChanged()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!mAudioSource || !system)
        return;
    CAudioCaptureDevice* device = system->GetAudioDeviceByName(mAudioSource->GetDevice());
    if (!device)
        return;
    // The connectors are known once the device is selected.
    device->Select();
    CString connector;
    for (LONG i = 0; i < device->GetAudioConnectorCount(); ++i)
    {
        CCaptureConnector* candidate = device->GetAudioConnector(i);
        // The comparison is case-sensitive: "Microphone" matches, "MIC" does not.
        if (candidate && (strstr(candidate->GetName(), "Mic") || strstr(candidate->GetName(), "mic")))
        {
            connector = candidate->GetName();
            break;
        }
    }
    device->Deselect();
    // Without a match this sets an empty connector, so the previous device's connector does not
    // linger.
    mAudioSource->SetConnector(connector);
}
