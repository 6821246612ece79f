#include "filters/common/SampleBuffers.h"

#include "dshow/base/BasePin.h"
#include "dshow/base/MediaType.h"

HRESULT USampleBuffers::RequestOne(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, LONG size)
{
    if (!allocator || !request)
        return E_POINTER;
    request->cBuffers = 1;
    request->cbBuffer = size;
    return Request(allocator, request);
}

HRESULT USampleBuffers::RequestFirstType(CBasePin* pin, IMemAllocator* allocator,
                                         ALLOCATOR_PROPERTIES* request)
{
    CMediaType type;
    if (!pin || pin->GetMediaType(0, &type) != S_OK)
        return E_FAIL;
    return SUCCEEDED(RequestOne(allocator, request, LONG(type.GetSampleSize()))) ? S_OK : E_FAIL;
}

HRESULT USampleBuffers::Request(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    if (!allocator || !request)
        return E_POINTER;
    if (request->cbAlign <= 0)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    if (actual.cBuffers < request->cBuffers || actual.cbBuffer < request->cbBuffer)
        return E_FAIL;
    return S_OK;
}
