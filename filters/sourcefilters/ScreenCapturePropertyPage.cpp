#include "filters/sourcefilters/ScreenCapturePropertyPage.h"

#include "filters/sourcefilters/Resource.h"

#include "ui/CommCtrl.h"
#include "ui/WinUser.h"

#include <new>

const int CScreenCapturePropertyPage::sModes[4] = {0, 100, 101, 102};

namespace
{
const char* const kModeNames[4] = {"Screen", "Rect", "Window", "Cursor"};
const int kNumbers[4] = {IDC_CAPTURE_X, IDC_CAPTURE_Y, IDC_CAPTURE_WIDTH, IDC_CAPTURE_HEIGHT};
} // namespace

CUnknown* CALLBACK CScreenCapturePropertyPage::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* page = new (std::nothrow) CScreenCapturePropertyPage(outer, result);
    if (!page && result)
        *result = E_OUTOFMEMORY;
    return page;
}

CScreenCapturePropertyPage::CScreenCapturePropertyPage(LPUNKNOWN outer, HRESULT*)
    : CBasePropertyPage(nullptr, outer, IDD_SCREEN_CAPTURE, IDS_SCREEN_CAPTURE_TITLE)
{
    InitCommonControls();
}

HRESULT CScreenCapturePropertyPage::OnConnect(IUnknown* object)
{
    if (!object ||
        FAILED(object->QueryInterface(IID_IScreenCaptureSettings2, reinterpret_cast<void**>(&mSettings))) ||
        !mSettings)
    {
        mSettings = nullptr;
        return E_NOINTERFACE;
    }
    WORD x = 0, y = 0, width = 0, height = 0;
    bool cursor = false;
    mSettings->GetCapture(&mMode);
    mSettings->GetX(&x);
    mSettings->GetY(&y);
    mSettings->GetWidth(&width);
    mSettings->GetHeight(&height);
    mSettings->GetWantCursor(&cursor);
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mWantCursor = cursor;
    return S_OK;
}

HRESULT CScreenCapturePropertyPage::OnDisconnect()
{
    if (!mSettings)
        return E_UNEXPECTED;
    mSettings->Release();
    mSettings = nullptr;
    return S_OK;
}

HRESULT CScreenCapturePropertyPage::OnApplyChanges()
{
    if (!mSettings)
        return E_UNEXPECTED;
    mSettings->SetX(WORD(mX));
    mSettings->SetY(WORD(mY));
    mSettings->SetWidth(WORD(mWidth));
    mSettings->SetHeight(WORD(mHeight));
    mSettings->SetWantCursor(mWantCursor);
    mSettings->SetCapture(mMode);
    if (m_Dlg)
        ShowValues();
    m_bDirty = FALSE;
    return S_OK;
}

void CScreenCapturePropertyPage::ShowValues()
{
    mShowing = true;
    for (int row = 0; row < 4; ++row)
        if (sModes[row] == mMode)
            SendDlgItemMessage(m_Dlg, IDC_CAPTURE_TYPE, CB_SETCURSEL, WPARAM(row), 0);
    const int values[4] = {mX, mY, mWidth, mHeight};
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(m_Dlg, kNumbers[i], UINT(values[i]), TRUE);
    CheckDlgButton(m_Dlg, IDC_WANT_CURSOR, mWantCursor ? BST_CHECKED : BST_UNCHECKED);
    mShowing = false;
}

void CScreenCapturePropertyPage::NumberChanged(int id)
{
    BOOL converted = FALSE;
    const int value = int(GetDlgItemInt(m_Dlg, id, &converted, TRUE));
    if (!converted)
        return;
    int* field = id == IDC_CAPTURE_X       ? &mX
                 : id == IDC_CAPTURE_Y     ? &mY
                 : id == IDC_CAPTURE_WIDTH ? &mWidth
                                           : &mHeight;
    if (*field == value)
        return;
    *field = value;
    SetDirty();
}

INT_PTR CScreenCapturePropertyPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_INITDIALOG:
            for (const char* name : kModeNames)
                SendDlgItemMessage(window, IDC_CAPTURE_TYPE, CB_ADDSTRING, 0, LPARAM(name));
            ShowValues();
            return TRUE;
        case WM_COMMAND:
        {
            if (mShowing)
                return TRUE;
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (code == EN_CHANGE && id >= IDC_CAPTURE_X && id <= IDC_CAPTURE_HEIGHT)
            {
                NumberChanged(id);
                return TRUE;
            }
            if (code == BN_CLICKED && id == IDC_WANT_CURSOR)
            {
                mWantCursor = IsDlgButtonChecked(window, IDC_WANT_CURSOR) == BST_CHECKED;
                SetDirty();
                return TRUE;
            }
            if (code == CBN_SELCHANGE && id == IDC_CAPTURE_TYPE)
            {
                const LRESULT row = SendDlgItemMessage(window, IDC_CAPTURE_TYPE, CB_GETCURSEL, 0, 0);
                if (row >= 0 && row < 4 && sModes[row] != mMode)
                {
                    mMode = sModes[row];
                    SetDirty();
                }
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
}
