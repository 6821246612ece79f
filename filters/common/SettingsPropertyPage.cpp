#include "filters/common/SettingsPropertyPage.h"

#include "ui/CommCtrl.h"
#include "ui/WinUser.h"

CSettingsPropertyPage::CSettingsPropertyPage(LPUNKNOWN outer, int dialogId, int titleId, REFIID settings)
    : CBasePropertyPage(nullptr, outer, dialogId, titleId), mSettingsId(settings)
{
    InitCommonControls();
}

HRESULT CSettingsPropertyPage::OnConnect(IUnknown* object)
{
    void* settings = nullptr;
    if (!object || FAILED(object->QueryInterface(mSettingsId, &settings)) || !settings)
        return E_NOINTERFACE;
    mSettings = static_cast<IUnknown*>(settings);
    ReadSettings();
    return S_OK;
}

HRESULT CSettingsPropertyPage::OnDisconnect()
{
    if (!mSettings)
        return E_UNEXPECTED;
    mSettings->Release();
    mSettings = nullptr;
    return S_OK;
}

HRESULT CSettingsPropertyPage::OnApplyChanges()
{
    if (!mSettings)
        return E_UNEXPECTED;
    WriteSettings();
    if (m_Dlg)
        Refresh();
    m_bDirty = FALSE;
    return S_OK;
}

void CSettingsPropertyPage::Refresh()
{
    Quietly([this] { ShowValues(); });
}

INT_PTR CSettingsPropertyPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        FillControls();
        Refresh();
        return TRUE;
    }
    if (message == WM_COMMAND && (mShowing || Command(LOWORD(wParam), HIWORD(wParam))))
        return TRUE;
    return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
}

void CSettingsPropertyPage::AddRows(int id, std::initializer_list<const char*> rows)
{
    for (const char* row : rows)
        SendDlgItemMessage(m_Dlg, id, CB_ADDSTRING, 0, LPARAM(row));
}

void CSettingsPropertyPage::SelectRow(int id, int row)
{
    SendDlgItemMessage(m_Dlg, id, CB_SETCURSEL, WPARAM(row), 0);
}

int CSettingsPropertyPage::SelectedRow(int id) const
{
    return int(SendDlgItemMessage(m_Dlg, id, CB_GETCURSEL, 0, 0));
}

bool CSettingsPropertyPage::ReadNumber(int id, int& number) const
{
    BOOL converted = FALSE;
    const int value = int(GetDlgItemInt(m_Dlg, id, &converted, TRUE));
    if (converted)
        number = value;
    return converted;
}

void CSettingsPropertyPage::ShowControl(int id, bool show)
{
    ShowWindow(GetDlgItem(m_Dlg, id), show ? SW_SHOW : SW_HIDE);
}

bool CSettingsPropertyPage::IsChecked(int id) const
{
    return IsDlgButtonChecked(m_Dlg, id) == BST_CHECKED;
}
