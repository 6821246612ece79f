/*
 * Edits a motion detector's sensitivity and motion duration through IMotionDetectorSettings.
 * ReadSettings and WriteSettings move the two values between the filter and the members,
 * ShowValues turns members into list rows, and Command turns a chosen row back into a member.
 */
#include "filters/effectfilters/MotionDetectionPropertyPage.h"

#include "filters/effectfilters/MotionDetectorSettings.h"
#include "filters/effectfilters/Resource.h"

#include "ui/WinUser.h"

CMotionDetectionPropertyPage::CMotionDetectionPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_MOTION_DETECTION, IDS_MOTION_DETECTION_TITLE,
                            IID_IMotionDetectorSettings)
{
}

void CMotionDetectionPropertyPage::ReadSettings()
{
    // A getter that writes nothing leaves the member at its former value, at first 5 and 1.0.
    Settings<IMotionDetectorSettings>()->GetSensitivity(&mSensitivity);
    Settings<IMotionDetectorSettings>()->GetMotionDuration(&mDuration);
}

void CMotionDetectionPropertyPage::WriteSettings()
{
    Settings<IMotionDetectorSettings>()->SetSensitivity(mSensitivity);
    Settings<IMotionDetectorSettings>()->SetMotionDuration(mDuration);
}

void CMotionDetectionPropertyPage::FillControls()
{
    AddRows(IDC_SENSITIVITY, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    AddRows(IDC_MOTION_DURATION, {"1 Second", "2 Seconds", "3 Seconds"});
}

void CMotionDetectionPropertyPage::ShowValues()
{
    // Rows count from 0, so sensitivity 5 is row 4; a value outside 1 to 10 has no row and gives
    // -1.
    SelectRow(IDC_SENSITIVITY, mSensitivity >= 1 && mSensitivity <= 10 ? mSensitivity - 1 : -1);
    // Rounds to the nearest row: 1.4 shows 1 second, 1.5 shows 2, and 2.5 or more shows 3.
    SelectRow(IDC_MOTION_DURATION, mDuration < 1.5 ? 0 : mDuration < 2.5 ? 1 : 2);
}

bool CMotionDetectionPropertyPage::Command(int id, int code)
{
    if (code != CBN_SELCHANGE || (id != IDC_SENSITIVITY && id != IDC_MOTION_DURATION))
        return false;
    const int row = SelectedRow(id);
    if (id == IDC_SENSITIVITY && row >= 0 && row < 10)
        Change(mSensitivity, static_cast<unsigned char>(row + 1));
    if (id == IDC_MOTION_DURATION && row >= 0 && row < 3)
        Change(mDuration, row + 1.0);
    return true;
}
