#pragma once

// The IUnknown of the platform's own objects: a reference count that is safe across threads and a
// QueryInterface that answers IUnknown and each listed interface (the first one stands for IUnknown). A
// class answers further identifiers (an interface's bases, private ones) by overriding QueryOther.

#include "com/Unknown.h"

#include <atomic>

template <typename Primary, typename... Others>
class CUnknownImpl : public Primary, public Others...
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        void* found = nullptr;
        if (iid == IID_IUnknown)
            found = static_cast<IUnknown*>(static_cast<Primary*>(this));
        else
            found = Find<Primary, Others...>(iid);
        if (!found)
            found = QueryOther(iid);
        *object = found;
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return mReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = mReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    CUnknownImpl() = default;
    virtual ~CUnknownImpl() = default;
    CUnknownImpl(const CUnknownImpl&) = delete;
    CUnknownImpl& operator=(const CUnknownImpl&) = delete;

    // Another interface of the object for iid, without a reference added; null when there is none.
    virtual void* QueryOther(REFIID) { return nullptr; }

private:
    template <typename First, typename... Rest>
    void* Find(REFIID iid)
    {
        if (iid == SInterfaceId<First>::value)
            return static_cast<First*>(this);
        if constexpr (sizeof...(Rest) > 0)
            return Find<Rest...>(iid);
        else
            return nullptr;
    }

    std::atomic<ULONG> mReferences{1};
};
