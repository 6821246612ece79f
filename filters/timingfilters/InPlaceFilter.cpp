#include "filters/timingfilters/InPlaceFilter.h"

CInPlaceFilter::CInPlaceFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result)
    : CTransInPlaceFilter(name, outer, clsid, result, true)
{
}

HRESULT CInPlaceFilter::Transform(IMediaSample*)
{
    return S_OK;
}

BOOL CInPlaceFilter::CreatePins()
{
    return CreatePinPair<CSampleHoldingInputPin, CTransInPlaceOutputPin>(this, u"Input", u"Output");
}

HRESULT CAcceptAllInPlaceFilter::CheckInputType(const CMediaType*)
{
    return S_OK;
}

CSampleHoldingInputPin::CSampleHoldingInputPin(const char* objectName, CTransInPlaceFilter* filter,
                                               HRESULT* result, LPCWSTR name)
    : CTransInPlaceInputPin(objectName, filter, result, name)
{
}

STDMETHODIMP CSampleHoldingInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    HRESULT hr = CTransInPlaceInputPin::GetAllocatorRequirements(properties);
    if (SUCCEEDED(hr))
        properties->cBuffers += 1;
    return hr;
}

STDMETHODIMP CSampleHoldingInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    HRESULT hr = CTransInPlaceInputPin::NotifyAllocator(allocator, readOnly);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES properties{};
    if (SUCCEEDED(allocator->GetProperties(&properties)) && properties.cBuffers == 1)
    {
        properties.cBuffers = 2;
        ALLOCATOR_PROPERTIES actual{};
        allocator->SetProperties(&properties, &actual);
    }
    return hr;
}
