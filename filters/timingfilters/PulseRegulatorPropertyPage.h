#pragma once

// The pulse regulator's page: the frame rate, applied to the filter's settings.

#include "filters/common/SettingsPropertyPage.h"

class CPulseRegulatorPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CPulseRegulatorPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    // The rate into the edit, "%.2f".
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    double mRate = 0;
};
