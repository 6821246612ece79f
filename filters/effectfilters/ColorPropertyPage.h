#pragma once

// The colour page: the colour the converter's output must have ("Automatic": the best downstream takes).

#include "filters/common/SettingsPropertyPage.h"

#include "corekit/ColorFormat.h"

class CColorPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CColorPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void FillControls() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    EColorFormat mColor = ColorNone;
};
