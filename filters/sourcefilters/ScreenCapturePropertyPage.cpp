#include "filters/sourcefilters/ScreenCapturePropertyPage.h"

#include "filters/sourcefilters/Resource.h"
#include "filters/sourcefilters/ScreenCaptureSettings.h"

#include "ui/WinUser.h"

const int CScreenCapturePropertyPage::sModes[4] = {0, 100, 101, 102};

namespace
{
const int kNumbers[4] = {IDC_CAPTURE_X, IDC_CAPTURE_Y, IDC_CAPTURE_WIDTH, IDC_CAPTURE_HEIGHT};
} // namespace

CScreenCapturePropertyPage::CScreenCapturePropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_SCREEN_CAPTURE, IDS_SCREEN_CAPTURE_TITLE, IID_IScreenCaptureSettings2)
{
}

void CScreenCapturePropertyPage::ReadSettings()
{
    auto* settings = Settings<IScreenCaptureSettings>();
    WORD x = 0, y = 0, width = 0, height = 0;
    bool cursor = false;
    settings->GetCapture(&mMode);
    settings->GetX(&x);
    settings->GetY(&y);
    settings->GetWidth(&width);
    settings->GetHeight(&height);
    settings->GetWantCursor(&cursor);
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mWantCursor = cursor;
}

void CScreenCapturePropertyPage::WriteSettings()
{
    auto* settings = Settings<IScreenCaptureSettings>();
    settings->SetX(WORD(mX));
    settings->SetY(WORD(mY));
    settings->SetWidth(WORD(mWidth));
    settings->SetHeight(WORD(mHeight));
    settings->SetWantCursor(mWantCursor);
    settings->SetCapture(mMode);
}

void CScreenCapturePropertyPage::FillControls()
{
    AddRows(IDC_CAPTURE_TYPE, {"Screen", "Rect", "Window", "Cursor"});
}

void CScreenCapturePropertyPage::ShowValues()
{
    int row = -1;
    for (int i = 0; i < 4; ++i)
        if (sModes[i] == mMode)
            row = i;
    SelectRow(IDC_CAPTURE_TYPE, row);
    const int values[4] = {mX, mY, mWidth, mHeight};
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(m_Dlg, kNumbers[i], UINT(values[i]), TRUE);
    CheckDlgButton(m_Dlg, IDC_WANT_CURSOR, mWantCursor ? BST_CHECKED : BST_UNCHECKED);
}

bool CScreenCapturePropertyPage::Command(int id, int code)
{
    if (code == EN_CHANGE && id >= IDC_CAPTURE_X && id <= IDC_CAPTURE_HEIGHT)
    {
        int value = 0;
        if (ReadNumber(id, value))
            Change(id == IDC_CAPTURE_X       ? mX
                   : id == IDC_CAPTURE_Y     ? mY
                   : id == IDC_CAPTURE_WIDTH ? mWidth
                                             : mHeight,
                   value);
        return true;
    }
    if (code == BN_CLICKED && id == IDC_WANT_CURSOR)
    {
        mWantCursor = IsChecked(IDC_WANT_CURSOR);
        SetDirty();
        return true;
    }
    if (code == CBN_SELCHANGE && id == IDC_CAPTURE_TYPE)
    {
        const int row = SelectedRow(IDC_CAPTURE_TYPE);
        if (row >= 0 && row < 4)
            Change(mMode, sModes[row]);
        return true;
    }
    return false;
}
