#include "dshow/base/Unknown.h"

namespace
{
// One count per module: each module carries its own build of the base classes.
std::atomic<LONG> sObjects{0};
} // namespace

CBaseObject::CBaseObject(const char* name) : m_pName(name)
{
    sObjects.fetch_add(1, std::memory_order_relaxed);
}

CBaseObject::~CBaseObject()
{
    sObjects.fetch_sub(1, std::memory_order_release);
}

LONG CBaseObject::ObjectsActive()
{
    return sObjects.load(std::memory_order_acquire);
}

CUnknown::CUnknown(const char* name, LPUNKNOWN outer, HRESULT*)
    : CBaseObject(name), m_pUnknown(outer ? outer : &m_Inner)
{
}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown)
        return GetInterface(&m_Inner, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef()
{
    return ULONG(m_cRef.fetch_add(1, std::memory_order_relaxed) + 1);
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease()
{
    LONG left = m_cRef.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
    {
        // A count of one while the destructor runs, so that references it takes and drops never delete
        // the object a second time.
        m_cRef.store(1, std::memory_order_relaxed);
        delete this;
        return 0;
    }
    return ULONG(left > 0 ? left : 1);
}

HRESULT GetInterface(LPUNKNOWN unknown, void** object)
{
    if (!object)
        return E_POINTER;
    *object = unknown;
    unknown->AddRef();
    return NOERROR;
}
