#include "filters/timingfilters/PulseRegulatorPropertyPage.h"

#include "filters/timingfilters/Resource.h"

#include "ui/CommCtrl.h"
#include "ui/WinUser.h"
#include "win32/NumberText.h"

#include <new>

CUnknown* CALLBACK CPulseRegulatorPropertyPage::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* page = new (std::nothrow) CPulseRegulatorPropertyPage(outer, result);
    if (!page && result)
        *result = E_OUTOFMEMORY;
    return page;
}

CPulseRegulatorPropertyPage::CPulseRegulatorPropertyPage(LPUNKNOWN outer, HRESULT*)
    : CBasePropertyPage(nullptr, outer, IDD_PULSE_REGULATOR, IDS_FRAME_RATE_TITLE)
{
    InitCommonControls();
}

HRESULT CPulseRegulatorPropertyPage::OnConnect(IUnknown* object)
{
    if (!object ||
        FAILED(object->QueryInterface(IID_IPulseRegulator2, reinterpret_cast<void**>(&mRegulator))) ||
        !mRegulator)
    {
        mRegulator = nullptr;
        return E_NOINTERFACE;
    }
    mRegulator->GetFrameRate(&mRate);
    return S_OK;
}

HRESULT CPulseRegulatorPropertyPage::OnDisconnect()
{
    if (!mRegulator)
        return E_UNEXPECTED;
    mRegulator->Release();
    mRegulator = nullptr;
    return S_OK;
}

HRESULT CPulseRegulatorPropertyPage::OnApplyChanges()
{
    if (!mRegulator)
        return E_UNEXPECTED;
    mRegulator->SetFrameRate(mRate);
    if (m_Dlg)
        ShowRate();
    m_bDirty = FALSE;
    return S_OK;
}

void CPulseRegulatorPropertyPage::ShowRate()
{
    char text[64];
    UNumberText::Format(text, sizeof(text), "%.2f", mRate);
    mShowing = true;
    SetDlgItemText(m_Dlg, IDC_FRAME_RATE, text);
    mShowing = false;
}

INT_PTR CPulseRegulatorPropertyPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        ShowRate();
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_FRAME_RATE && HIWORD(wParam) == EN_CHANGE)
    {
        if (mShowing)
            return TRUE;
        char text[129] = {};
        GetDlgItemText(window, IDC_FRAME_RATE, text, sizeof(text));
        const double typed = UNumberText::Atof(text);
        if (typed != mRate)
        {
            mRate = typed;
            SetDirty();
        }
        return TRUE;
    }
    return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
}
