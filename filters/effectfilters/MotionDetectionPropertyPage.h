#pragma once

// The motion detection page: the detector's sensitivity (1 to 10) and how long a motion is remembered
// (1, 2 or 3 seconds).

#include "filters/common/SettingsPropertyPage.h"

class CMotionDetectionPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CMotionDetectionPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void FillControls() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    unsigned char mSensitivity = 5;
    double mDuration = 1.0;
};
