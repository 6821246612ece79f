/*
 * Keeps two combos and an audio source in step. A choice goes from a combo through an Enter method
 * into the source, and the source's notifications come back through Respond to the Reflect
 * methods. The connector list depends on the device, so reflecting a device also rebuilds that
 * list. Device and connector objects come from the shared CDirectShowSystem, and without it the
 * lists stay empty.
 */
#include "mediapanels/AudioSourceController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "graphkit/CaptureDevice.h"
#include "graphkit/CaptureFilter.h"
#include "graphkit/DirectShowSystem.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/ModelCodes.h"

CAudioSourceController::~CAudioSourceController() = default;

void CAudioSourceController::SetAudioSource(CAudioSource* source)
{
    if (UControllerUtils::Bind(this, mObject, source))
        Refresh();
}

void CAudioSourceController::SetControls(CComboBox* device, CComboBox* connector)
{
    mDeviceCombo = device;
    mConnectorCombo = connector;
}

void CAudioSourceController::PopulateDeviceCombo()
{
    if (!mDeviceCombo)
        return;
    // Cleared before the system is checked, so a repeated call adds no duplicates and a missing
    // system leaves an empty list.
    mDeviceCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system)
        return;
    for (LONG i = 0; i < system->GetAudioDeviceCount(); ++i)
        mDeviceCombo->AddString(system->GetAudioDevice(i)->GetDeviceName());
}

void CAudioSourceController::PopulateConnectorCombo()
{
    if (!mConnectorCombo)
        return;
    mConnectorCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mObject)
        return;
    CAudioCaptureDevice* device = system->GetAudioDeviceByName(mObject->GetDevice());
    // A source may name a device that the system does not find; its connector list then stays
    // empty.
    if (!device)
        return;
    // The connectors are read between Select and Deselect, and each return after Select must keep
    // the pair balanced.
    device->Select();
    for (LONG i = 0; i < device->GetAudioConnectorCount(); ++i)
        mConnectorCombo->AddString(device->GetAudioConnector(i)->GetName());
    device->Deselect();
}

void CAudioSourceController::ReflectDevice()
{
    if (!mObject)
        return;
    UControllerUtils::SelectExact(mDeviceCombo, mObject->GetDevice());
    // The list is rebuilt before the connector is selected, because ResetContent would wipe an
    // earlier selection.
    PopulateConnectorCombo();
    ReflectConnector();
}

void CAudioSourceController::ReflectConnector()
{
    if (mObject)
        UControllerUtils::SelectExact(mConnectorCombo, mObject->GetConnector());
}

void CAudioSourceController::EnterDevice()
{
    // When SetDevice returns false, the combo goes back to the source's own device.
    if (mObject && mDeviceCombo && !mObject->SetDevice(UControllerUtils::GetSelectedText(mDeviceCombo)))
        ReflectDevice();
}

void CAudioSourceController::EnterConnector()
{
    if (mObject && mConnectorCombo &&
        !mObject->SetConnector(UControllerUtils::GetSelectedText(mConnectorCombo)))
        ReflectConnector();
}

bool CAudioSourceController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyAudioSourceDevice:
            ReflectDevice();
            return true;
        case NotifyAudioSourceConnector:
            ReflectConnector();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CAudioSourceController::Refresh()
{
    UControllerUtils::Enable(mDeviceCombo, mObject != nullptr);
    UControllerUtils::Enable(mConnectorCombo, mObject != nullptr);
    if (!mObject)
        return;
    PopulateDeviceCombo();
    ReflectDevice();
}

void CAudioSourceController::Enable()
{
    UControllerUtils::Enable(mDeviceCombo, true);
    UControllerUtils::Enable(mConnectorCombo, true);
    // Refresh has the last word: without a source it greys both combos again.
    Refresh();
}

// Lasts until the next Refresh with a source, which enables both combos again.
void CAudioSourceController::Disable()
{
    UControllerUtils::Enable(mDeviceCombo, false);
    UControllerUtils::Enable(mConnectorCombo, false);
}

char* CAudioSourceController::GetText(bool&)
{
    if (!mObject)
        return UStringBuffer::Text("");
    // Device "Card" and connector "Mic" give "Card-Mic"; two empty names give "-".
    return UStringBuffer::Text(mObject->GetDevice() + "-" + mObject->GetConnector());
}
