/*
 * Attaches the device and connector combos during the base OnInitDialog, hands them to the
 * controller and passes the user's selections on to it.
 */
#include "mediapanels/AudioSourcePanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

CAudioSourcePanel::CAudioSourcePanel(unsigned long, CWnd* parent) : CPanel(IDD_AUDIO_SOURCE_PANEL, parent) {}

CString CAudioSourcePanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CAudioSourcePanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUDIO_DEVICE_COMBO, mDeviceCombo);
    DDX_Control(dx, IDC_AUDIO_CONNECTOR_COMBO, mConnectorCombo);
}

BOOL CAudioSourcePanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mController.SetControls(&mDeviceCombo, &mConnectorCombo);
    // Fills the lists for a source bound before the combos existed; without a source it greys
    // them.
    mController.Refresh();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CAudioSourcePanel, CPanel)
ON_CBN_SELCHANGE(IDC_AUDIO_DEVICE_COMBO, OnSelchangeDevice)
ON_CBN_SELCHANGE(IDC_AUDIO_CONNECTOR_COMBO, OnSelchangeConnector)
END_MESSAGE_MAP()
