#pragma once

// Chooses the capture device of an audio source and the device's input line, from the devices the media
// system found.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CAudioSource;

class MEDIAPANELS_API CAudioSourceController : public CObjectController
{
public:
    CAudioSourceController() = default;
    CAudioSourceController(const CAudioSourceController&) = default;
    CAudioSourceController& operator=(const CAudioSourceController&) = default;
    ~CAudioSourceController() override;

    void SetAudioSource(CAudioSource* source);
    CAudioSource* GetAudioSource() const { return mObject; }
    void SetControls(CComboBox* device, CComboBox* connector);

    void PopulateDeviceCombo();
    // The input lines of the source's device; the device is opened for it and closed again.
    void PopulateConnectorCombo();
    void ReflectDevice();
    void ReflectConnector();
    void EnterDevice();
    void EnterConnector();

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // "device-connector" in the scratch ring; the empty text without a source.
    virtual char* GetText(bool& complete);

protected:
    CAudioSource* mObject = nullptr;
    CComboBox* mDeviceCombo = nullptr;
    CComboBox* mConnectorCombo = nullptr;
};
