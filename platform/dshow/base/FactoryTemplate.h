#pragma once

// The class-factory table of a module: one CFactoryTemplate per class it serves, with the creation
// function and, for filters, the registration data that AMovieDllRegisterServer2 writes. A module defines
// g_Templates and g_cTemplates; DllGetClassObject and DllCanUnloadNow serve from them.

#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

struct AMOVIESETUP_FILTER;

struct CFactoryTemplate
{
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    BOOL IsClassID(REFCLSID clsid) const { return *m_ClsID == clsid; }
    CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* result) const { return m_lpfnNew(outer, result); }
};

// The IClassFactory of one template; the module stays loaded while factories are locked.
class CClassFactory : public IClassFactory, public CBaseObject
{
public:
    explicit CClassFactory(const CFactoryTemplate* factoryTemplate);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(LPUNKNOWN outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

    static BOOL IsLocked();

    // The factory of the class among the templates, for DllGetClassObject.
    static HRESULT GetClassObject(const CFactoryTemplate* templates, int count, REFCLSID clsid, REFIID iid,
                                  void** object);

private:
    const CFactoryTemplate* mTemplate;
    std::atomic<LONG> mReferences{0};
};
