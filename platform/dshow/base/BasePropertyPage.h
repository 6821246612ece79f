#pragma once

// CBasePropertyPage: IPropertyPage over a dialog template of the module's resources (platform/ui). The
// frame gives the page its site and the objects to edit (SetObjects: OnConnect, OnDisconnect), activates
// it inside a parent window (the dialog is made as a child: OnActivate) and asks it to apply its changes
// (OnApplyChanges, only while dirty). A page hears its dialog's messages in OnReceiveMessage and calls
// SetDirty when the user changed a value, which tells the site.

#include "com/OleCtl.h"
#include "dshow/base/Unknown.h"
#include "ui/WinUser.h"

class CBasePropertyPage : public IPropertyPage, public CUnknown
{
public:
    CBasePropertyPage(const char* name, LPUNKNOWN outer, int dialogId, int titleId);
    ~CBasePropertyPage() override;

    // The module's resources (its registered table), where the pages find their dialogs and titles; the
    // whole chain while none is set.
    static void SetResourceInstance(HINSTANCE instance);
    static HINSTANCE ResourceInstance();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // The page's hooks.
    virtual HRESULT OnConnect(IUnknown* object);
    virtual HRESULT OnDisconnect();
    virtual HRESULT OnActivate();
    virtual HRESULT OnDeactivate();
    virtual HRESULT OnApplyChanges();
    virtual INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    // The title (string titleId) and the dialog's size in pixels.
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR helpDir) override;
    STDMETHODIMP TranslateAccelerator(MSG* message) override;

protected:
    // Marks the page changed and tells the site.
    void SetDirty();

    HWND m_hwnd = nullptr; // the dialog while active
    HWND m_Dlg = nullptr;  // the dialog, known from WM_INITDIALOG on
    IPropertyPageSite* m_pPageSite = nullptr;
    BOOL m_bDirty = FALSE;
    int m_TitleId;
    int m_DialogId;
    BOOL m_bObjectSet = FALSE;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
