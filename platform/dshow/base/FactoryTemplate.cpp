#include "dshow/base/FactoryTemplate.h"

#include <new>

namespace
{
std::atomic<LONG> sLocks{0};
} // namespace

CClassFactory::CClassFactory(const CFactoryTemplate* factoryTemplate)
    : CBaseObject("class factory"), mTemplate(factoryTemplate)
{
}

STDMETHODIMP CClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory)
        return GetInterface(static_cast<IClassFactory*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    return ULONG(++mReferences);
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    LONG left = --mReferences;
    if (left == 0)
        delete this;
    return ULONG(left);
}

STDMETHODIMP CClassFactory::CreateInstance(LPUNKNOWN outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // An aggregated object hands out its inner unknown only.
    if (outer && iid != IID_IUnknown)
        return E_NOINTERFACE;
    HRESULT hr = S_OK;
    CUnknown* created = mTemplate->CreateInstance(outer, &hr);
    if (!created)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // The object is deleted by the release below when it cannot give the interface.
    created->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = created->NonDelegatingQueryInterface(iid, object);
    created->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock)
{
    if (lock)
        ++sLocks;
    else
        --sLocks;
    return NOERROR;
}

BOOL CClassFactory::IsLocked()
{
    return sLocks.load() > 0;
}

HRESULT CClassFactory::GetClassObject(const CFactoryTemplate* templates, int count, REFCLSID clsid,
                                      REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (int i = 0; i < count; ++i)
    {
        if (!templates[i].IsClassID(clsid))
            continue;
        auto* factory = new (std::nothrow) CClassFactory(&templates[i]);
        if (!factory)
            return E_OUTOFMEMORY;
        factory->AddRef();
        *object = static_cast<IClassFactory*>(factory);
        return NOERROR;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}
