#include "dshow/base/BasePropertyPage.h"

#include "com/TaskMemory.h"
#include "dshow/base/WideText.h"
#include "ui/Resources.h"

namespace
{
// One per module: each module carries its own build of the base classes.
HINSTANCE sResources = nullptr;

INT_PTR CALLBACK MeasureProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
} // namespace

void CBasePropertyPage::SetResourceInstance(HINSTANCE instance)
{
    sResources = instance;
}

HINSTANCE CBasePropertyPage::ResourceInstance()
{
    return sResources;
}

CBasePropertyPage::CBasePropertyPage(const char* name, LPUNKNOWN outer, int dialogId, int titleId)
    : CUnknown(name, outer), m_TitleId(titleId), m_DialogId(dialogId)
{
}

CBasePropertyPage::~CBasePropertyPage()
{
    if (m_hwnd)
        Deactivate();
    if (m_bObjectSet)
        OnDisconnect();
    if (m_pPageSite)
        m_pPageSite->Release();
}

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IPropertyPage)
        return GetInterface(static_cast<IPropertyPage*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

HRESULT CBasePropertyPage::OnConnect(IUnknown*)
{
    return NOERROR;
}

HRESULT CBasePropertyPage::OnDisconnect()
{
    return NOERROR;
}

HRESULT CBasePropertyPage::OnActivate()
{
    return NOERROR;
}

HRESULT CBasePropertyPage::OnDeactivate()
{
    return NOERROR;
}

HRESULT CBasePropertyPage::OnApplyChanges()
{
    return NOERROR;
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void CBasePropertyPage::SetDirty()
{
    m_bDirty = TRUE;
    if (m_pPageSite)
        m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CBasePropertyPage* page;
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtr(window, DWLP_USER, lParam);
        page = reinterpret_cast<CBasePropertyPage*>(lParam);
        if (!page)
            return FALSE;
        page->m_Dlg = window;
    }
    else
        page = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtr(window, DWLP_USER));
    return page ? page->OnReceiveMessage(window, message, wParam, lParam) : FALSE;
}

STDMETHODIMP CBasePropertyPage::SetPageSite(IPropertyPageSite* site)
{
    if (site)
    {
        if (m_pPageSite)
            return E_UNEXPECTED;
        m_pPageSite = site;
        site->AddRef();
        return NOERROR;
    }
    if (!m_pPageSite)
        return E_UNEXPECTED;
    m_pPageSite->Release();
    m_pPageSite = nullptr;
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (!rect)
        return E_POINTER;
    if (m_hwnd)
        return E_UNEXPECTED;
    m_hwnd = CreateDialogParam(sResources, MAKEINTRESOURCE(m_DialogId), parent, DialogProc,
                               reinterpret_cast<LPARAM>(this));
    if (!m_hwnd)
        return E_OUTOFMEMORY;
    OnActivate();
    Move(rect);
    return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate()
{
    if (!m_hwnd)
        return E_UNEXPECTED;
    OnDeactivate();
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    m_Dlg = nullptr;
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_POINTER;
    char title[256] = {};
    LoadString(sResources, UINT(m_TitleId), title, sizeof(title));
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = dshowbase::WideToTaskMemory(dshowbase::Widen(title).c_str());
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    info->size = {0, 0};
    // The size of the dialog as it is made, inside a hidden parent of its own (a page is a child dialog).
    HWND parent =
        CreateWindowEx(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND measure =
        parent ? CreateDialogParam(sResources, MAKEINTRESOURCE(m_DialogId), parent, MeasureProc, 0) : nullptr;
    RECT bounds = {0, 0, 0, 0};
    if (measure)
        GetWindowRect(measure, &bounds);
    if (parent)
        DestroyWindow(parent);
    if (!measure)
    {
        CoTaskMemFree(info->pszTitle);
        info->pszTitle = nullptr;
        return E_FAIL;
    }
    info->size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    return info->pszTitle ? NOERROR : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    if (count == 1)
    {
        if (!objects || !objects[0])
            return E_POINTER;
        // A page edits one object at a time: the last one is let go first.
        if (m_bObjectSet)
            OnDisconnect();
        m_bObjectSet = TRUE;
        return OnConnect(objects[0]);
    }
    if (count == 0)
    {
        if (!m_bObjectSet)
            return NOERROR;
        m_bObjectSet = FALSE;
        return OnDisconnect();
    }
    return E_UNEXPECTED;
}

STDMETHODIMP CBasePropertyPage::Show(UINT command)
{
    if (!m_hwnd)
        return E_UNEXPECTED;
    if (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_HIDE)
        return E_INVALIDARG;
    ShowWindow(m_hwnd, int(command));
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT rect)
{
    if (!rect)
        return E_POINTER;
    if (!m_hwnd)
        return E_UNEXPECTED;
    MoveWindow(m_hwnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return NOERROR;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty()
{
    return m_bDirty ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePropertyPage::Apply()
{
    if (!m_bObjectSet || !m_pPageSite)
        return E_UNEXPECTED;
    if (!m_bDirty)
        return NOERROR;
    HRESULT hr = OnApplyChanges();
    if (SUCCEEDED(hr))
        m_bDirty = FALSE;
    return hr;
}

STDMETHODIMP CBasePropertyPage::Help(LPCOLESTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePropertyPage::TranslateAccelerator(MSG*)
{
    return E_NOTIMPL;
}
