#pragma once

// Allocator requests of the system's filters: one buffer of the size a pin's frames need.

#include "dshow/Interfaces.h"

class CBasePin;

class USampleBuffers
{
public:
    // One buffer of size bytes (the request's alignment kept, at least 1); E_FAIL when the allocator
    // refuses or grants fewer or smaller buffers than asked.
    static HRESULT RequestOne(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, LONG size);
    // One buffer of a sample of the pin's first type, for a source pin's DecideBufferSize; E_FAIL when the
    // pin has no type or the allocator does not grant it.
    static HRESULT RequestFirstType(CBasePin* pin, IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request);
    // The request as it stands; E_FAIL as above.
    static HRESULT Request(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request);
};
