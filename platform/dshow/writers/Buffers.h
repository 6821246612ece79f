#pragma once

// The output pins' allocators: at least so many buffers of at least so many bytes, or the connection
// fails. Internal to the library.

#include "dshow/Interfaces.h"

#include <algorithm>

inline HRESULT SetBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, LONG count, LONG size)
{
    request->cBuffers = std::max(request->cBuffers, count);
    request->cbBuffer = std::max(request->cbBuffer, size);
    request->cbAlign = std::max<LONG>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < size || actual.cBuffers < count ? E_FAIL : S_OK;
}
