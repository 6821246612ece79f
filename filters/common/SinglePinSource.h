#pragma once

// A source filter of one output pin that answers the pin's settings interfaces for it.

#include "dshow/base/Source.h"

#include <initializer_list>
#include <new>
#include <vector>

template <typename TPin>
class CSinglePinSource : public CSource
{
public:
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        for (const IID& handed : mPinInterfaces)
            if (mPin && iid == handed)
                return mPin->NonDelegatingQueryInterface(iid, object);
        return CSource::NonDelegatingQueryInterface(iid, object);
    }

    TPin* GetVideoPin() const { return mPin; }

protected:
    // The pin adds itself to the filter's pins, which delete it; E_OUTOFMEMORY when it cannot be made.
    CSinglePinSource(LPUNKNOWN outer, REFCLSID clsid, HRESULT* result,
                     std::initializer_list<IID> pinInterfaces)
        : CSource(nullptr, outer, clsid, result), mPinInterfaces(pinInterfaces)
    {
        HRESULT hr = S_OK;
        mPin = new (std::nothrow) TPin(&hr, this);
        if (result && (!mPin || FAILED(hr)))
            *result = mPin ? hr : E_OUTOFMEMORY;
    }

    TPin* mPin = nullptr;

private:
    std::vector<IID> mPinInterfaces;
};
