#pragma once

// The bases of the timing module's filters: in-place filters whose input pin lets one sample be held, so
// that a filter keeping a sample back never starves its upstream's allocator.

#include "dshow/base/TransInPlaceFilter.h"

class CInPlaceFilter : public CTransInPlaceFilter
{
public:
    CInPlaceFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result);

    // Changes nothing.
    HRESULT Transform(IMediaSample* sample) override;

protected:
    // The sample-holding input pin "Input" and the in-place output pin "Output".
    BOOL CreatePins() override;
};

class CAcceptAllInPlaceFilter : public CInPlaceFilter
{
public:
    using CInPlaceFilter::CInPlaceFilter;

    HRESULT CheckInputType(const CMediaType* type) override;
};

class CSampleHoldingInputPin : public CTransInPlaceInputPin
{
public:
    CSampleHoldingInputPin(const char* objectName, CTransInPlaceFilter* filter, HRESULT* result,
                           LPCWSTR name);

    // One buffer more than the downstream asks for.
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    // An allocator of one buffer is given a second.
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
};
