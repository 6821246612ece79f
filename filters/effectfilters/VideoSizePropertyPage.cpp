#include "filters/effectfilters/VideoSizePropertyPage.h"

#include "filters/effectfilters/Resource.h"
#include "filters/effectfilters/VideoSizeSettings.h"

#include "ui/WinUser.h"

CVideoSizePropertyPage::CVideoSizePropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_VIDEO_SIZE, IDS_VIDEO_SIZE_TITLE, IID_IVideoSizeSettings)
{
}

void CVideoSizePropertyPage::ReadSettings()
{
    auto* settings = Settings<IVideoSizeSettings>();
    WORD width = 0, height = 0;
    settings->GetAutoSize(&mAutomatic);
    settings->GetWidth(&width);
    settings->GetHeight(&height);
    mWidth = width;
    mHeight = height;
}

void CVideoSizePropertyPage::WriteSettings()
{
    auto* settings = Settings<IVideoSizeSettings>();
    settings->SetAutoSize(mAutomatic);
    if (!mAutomatic)
    {
        settings->SetWidth(WORD(mWidth));
        settings->SetHeight(WORD(mHeight));
    }
    // The page shows what the filter kept.
    ReadSettings();
}

void CVideoSizePropertyPage::ShowSize()
{
    for (int id : {IDC_WIDTH_LABEL, IDC_WIDTH, IDC_HEIGHT_LABEL, IDC_HEIGHT})
        ShowControl(id, !mAutomatic);
}

void CVideoSizePropertyPage::ShowValues()
{
    CheckRadioButton(m_Dlg, IDC_AUTOMATIC, IDC_MANUAL, mAutomatic ? IDC_AUTOMATIC : IDC_MANUAL);
    SetDlgItemInt(m_Dlg, IDC_WIDTH, UINT(mWidth), TRUE);
    SetDlgItemInt(m_Dlg, IDC_HEIGHT, UINT(mHeight), TRUE);
    ShowSize();
}

bool CVideoSizePropertyPage::Command(int id, int code)
{
    if ((id == IDC_AUTOMATIC || id == IDC_MANUAL) && code == BN_CLICKED)
    {
        Change(mAutomatic, id == IDC_AUTOMATIC);
        ShowSize();
        return true;
    }
    if ((id == IDC_WIDTH || id == IDC_HEIGHT) && code == EN_CHANGE)
    {
        int number = 0;
        if (ReadNumber(id, number))
            Change(id == IDC_WIDTH ? mWidth : mHeight, number);
        return true;
    }
    return false;
}
