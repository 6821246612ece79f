#pragma once

// The video size page: the output size is the input's ("Automatic") or the one typed ("Manual").

#include "filters/common/SettingsPropertyPage.h"

class CVideoSizePropertyPage : public CSettingsPropertyPage
{
public:
    explicit CVideoSizePropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    // The size controls are shown for a manual size only.
    void ShowSize();

    bool mAutomatic = true;
    int mWidth = 320;
    int mHeight = 240;
};
