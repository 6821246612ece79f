#include "filters/effectfilters/VideoSpecifyPropertyPage.h"

#include "filters/effectfilters/Resource.h"
#include "filters/effectfilters/VideoScalerSettings.h"

#include "ui/WinUser.h"

CVideoSpecifyPropertyPage::CVideoSpecifyPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_VIDEO_SPECIFY, IDS_VIDEO_SPECIFY_TITLE, IID_IVideoScalerSettings)
{
}

void CVideoSpecifyPropertyPage::ReadSettings()
{
    auto* settings = Settings<IVideoScalerSettings>();
    WORD values[10] = {};
    settings->GetInputX(&values[0]);
    settings->GetInputY(&values[1]);
    settings->GetInputWidth(&values[2]);
    settings->GetInputHeight(&values[3]);
    settings->GetOutputX(&values[4]);
    settings->GetOutputY(&values[5]);
    settings->GetOutputWidth(&values[6]);
    settings->GetOutputHeight(&values[7]);
    settings->GetTargetWidth(&values[8]);
    settings->GetTargetHeight(&values[9]);
    for (int i = 0; i < 10; ++i)
        mValues[i] = values[i];
}

void CVideoSpecifyPropertyPage::WriteSettings()
{
    auto* settings = Settings<IVideoScalerSettings>();
    // The frame size first: it makes the whole frame the output rectangle, which the rectangle then narrows.
    settings->SetTargetWidth(WORD(mValues[8]));
    settings->SetTargetHeight(WORD(mValues[9]));
    settings->SetInputX(WORD(mValues[0]));
    settings->SetInputY(WORD(mValues[1]));
    settings->SetInputWidth(WORD(mValues[2]));
    settings->SetInputHeight(WORD(mValues[3]));
    settings->SetOutputX(WORD(mValues[4]));
    settings->SetOutputY(WORD(mValues[5]));
    settings->SetOutputWidth(WORD(mValues[6]));
    settings->SetOutputHeight(WORD(mValues[7]));
}

void CVideoSpecifyPropertyPage::ShowValues()
{
    for (int i = 0; i < 10; ++i)
        SetDlgItemInt(m_Dlg, IDC_INPUT_X + i, UINT(mValues[i]), TRUE);
}

bool CVideoSpecifyPropertyPage::Command(int id, int code)
{
    if (id < IDC_INPUT_X || id > IDC_VIDEO_HEIGHT || code != EN_CHANGE)
        return false;
    int number = 0;
    if (ReadNumber(id, number))
        Change(mValues[id - IDC_INPUT_X], number);
    return true;
}
