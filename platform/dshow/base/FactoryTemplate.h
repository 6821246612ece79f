#pragma once

// The class-factory table of a module: one CFactoryTemplate per class it serves, with the creation
// function and, for filters, the registration data that AMovieDllRegisterServer2 writes. A module defines
// g_Templates and g_cTemplates; DllGetClassObject and DllCanUnloadNow serve from them.

#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

// Registration data of a filter: its pins and their media types, and its merit.
struct AMOVIESETUP_MEDIATYPE
{
    const CLSID* clsMajorType;
    const CLSID* clsMinorType;
};
typedef AMOVIESETUP_MEDIATYPE REGPINTYPES;

struct AMOVIESETUP_PIN
{
    LPCWSTR strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    LPCWSTR strConnectsToPin;
    UINT nMediaTypes;
    const AMOVIESETUP_MEDIATYPE* lpMediaType;
};
typedef AMOVIESETUP_PIN REGFILTERPINS;

struct AMOVIESETUP_FILTER
{
    const CLSID* clsID;
    LPCWSTR strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};

#define MERIT_PREFERRED 0x800000
#define MERIT_NORMAL 0x600000
#define MERIT_UNLIKELY 0x400000
#define MERIT_DO_NOT_USE 0x200000
#define MERIT_SW_COMPRESSOR 0x100000
#define MERIT_HW_COMPRESSOR 0x100050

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

// The module's table (defined by the module; DllGetClassObject, DllCanUnloadNow and
// AMovieDllRegisterServer2 serve from it).
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

// Writes (or, with FALSE, removes) every class of the module's table in the registry store:
// HKEY_CLASSES_ROOT\CLSID\{clsid} named after the class, with InprocServer32 = the module's file and
// ThreadingModel "Both"; for a filter also its merit and its pins (Direction, IsRendered, AllowedZero,
// AllowedMany, ConnectsToFilter, ConnectsToPin and Types\{major}\{minor}), and an entry of the filter
// category (CLSID_LegacyAmFilterCategory\Instance\{clsid}: FriendlyName, CLSID, Merit). SELFREG_E_CLASS
// when the store refuses a write.
EXTERN_C HRESULT STDAPICALLTYPE AMovieDllRegisterServer2(BOOL registering);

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
