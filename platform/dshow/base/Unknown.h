#pragma once

// CBaseObject and CUnknown: the roots of the base classes. Every object counts itself in its module's
// object count, which DllCanUnloadNow reads. CUnknown implements the non-delegating half of IUnknown; a
// class that derives from it declares its interfaces' IUnknown methods with DECLARE_IUNKNOWN, which
// hands them to the owner: the outer object when aggregated, else the object's own inner unknown.
//
// References are counted with atomics and may be taken and dropped on any thread.

#include "com/Unknown.h"
#include "win32/Types.h"

#include <atomic>

class CBaseObject
{
public:
    explicit CBaseObject(const char* name);
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // Objects of the module alive now.
    static LONG ObjectsActive();

protected:
    const char* m_pName; // for diagnostics only
};

// The non-delegating IUnknown of an object.
struct INonDelegatingUnknown
{
    STDMETHOD(NonDelegatingQueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, NonDelegatingAddRef)() PURE;
    STDMETHOD_(ULONG, NonDelegatingRelease)() PURE;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

class CUnknown : public INonDelegatingUnknown, public CBaseObject
{
public:
    CUnknown(const char* name, LPUNKNOWN outer, HRESULT* result = nullptr);
    ~CUnknown() override = default;

    // The object's IUnknown identity when it is not aggregated; the outer object holds it when it is.
    LPUNKNOWN GetInner() { return &m_Inner; }
    LPUNKNOWN GetOwner() const { return m_pUnknown; }

    // Answers IID_IUnknown with the inner unknown; derived classes answer their interfaces first.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

protected:
    std::atomic<LONG> m_cRef{0};

private:
    // The inner unknown: IUnknown calls that reach the object itself rather than its owner.
    struct CInner : public IUnknown
    {
        explicit CInner(CUnknown* object) : mObject(object) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override
        {
            return mObject->NonDelegatingQueryInterface(iid, object);
        }
        STDMETHODIMP_(ULONG) AddRef() override { return mObject->NonDelegatingAddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return mObject->NonDelegatingRelease(); }
        CUnknown* mObject;
    };
    CInner m_Inner{this};
    LPUNKNOWN const m_pUnknown;
};

// Hands out an interface of the object with a reference added.
HRESULT GetInterface(LPUNKNOWN unknown, void** object);

// The IUnknown methods of an interface that a CUnknown-derived class implements.
#define DECLARE_IUNKNOWN                                                                                     \
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override                                          \
    {                                                                                                        \
        return GetOwner()->QueryInterface(iid, object);                                                      \
    }                                                                                                        \
    STDMETHODIMP_(ULONG) AddRef() override                                                                   \
    {                                                                                                        \
        return GetOwner()->AddRef();                                                                         \
    }                                                                                                        \
    STDMETHODIMP_(ULONG) Release() override                                                                  \
    {                                                                                                        \
        return GetOwner()->Release();                                                                        \
    }

// The creation function of a class in a factory table: a new object with no reference taken yet (or null,
// with the reason in result).
typedef CUnknown*(CALLBACK* LPFNNewCOMObject)(LPUNKNOWN outer, HRESULT* result);
typedef void(CALLBACK* LPFNInitRoutine)(BOOL loading, const CLSID* clsid);
