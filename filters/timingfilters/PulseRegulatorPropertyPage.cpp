#include "filters/timingfilters/PulseRegulatorPropertyPage.h"

#include "filters/timingfilters/PulseRegulator.h"
#include "filters/timingfilters/Resource.h"

#include "ui/WinUser.h"
#include "win32/NumberText.h"

CPulseRegulatorPropertyPage::CPulseRegulatorPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_PULSE_REGULATOR, IDS_FRAME_RATE_TITLE, IID_IPulseRegulator2)
{
}

void CPulseRegulatorPropertyPage::ReadSettings()
{
    Settings<IPulseRegulator>()->GetFrameRate(&mRate);
}

void CPulseRegulatorPropertyPage::WriteSettings()
{
    Settings<IPulseRegulator>()->SetFrameRate(mRate);
}

void CPulseRegulatorPropertyPage::ShowValues()
{
    char text[64];
    UNumberText::Format(text, sizeof(text), "%.2f", mRate);
    SetDlgItemText(m_Dlg, IDC_FRAME_RATE, text);
}

bool CPulseRegulatorPropertyPage::Command(int id, int code)
{
    if (id != IDC_FRAME_RATE || code != EN_CHANGE)
        return false;
    char text[129] = {};
    GetDlgItemText(m_Dlg, IDC_FRAME_RATE, text, sizeof(text));
    Change(mRate, UNumberText::Atof(text));
    return true;
}
