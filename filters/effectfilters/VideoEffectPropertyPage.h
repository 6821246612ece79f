#pragma once

// The video effect page: none, grey scale, sepia, sculpture or line art, and a sensitivity the filter
// keeps at 5.

#include "filters/common/SettingsPropertyPage.h"

class CVideoEffectPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CVideoEffectPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void FillControls() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    int mEffect = 0;
    unsigned char mSensitivity = 5;
};
