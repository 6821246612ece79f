#pragma once

// Small filters of the runtime's tests: a transform that adds one to each numbered frame (and notes the
// threads it ran on) and an in-place filter that does the same where the sample is.

#include "dshow/base/TransformFilter.h"
#include "dshow/base/TransInPlaceFilter.h"
#include "dshow/testing/TestSource.h"
#include "win32/Thread.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

// {0E7C5A12-8B3F-4D61-A2C9-5F10B7E3D404}
DEFINE_GUID(CLSID_NumberTransform, 0x0E7C5A12, 0x8B3F, 0x4D61, 0xA2, 0xC9, 0x5F, 0x10, 0xB7, 0xE3, 0xD4,
            0x04);

inline void IncrementFrameNumber(BYTE* data, LONG length)
{
    if (length < 4)
        return;
    uint32_t number;
    std::memcpy(&number, data, 4);
    ++number;
    std::memcpy(data, &number, 4);
}

class CNumberTransform : public CTransformFilter
{
public:
    static CNumberTransform* Create()
    {
        auto* filter = new CNumberTransform;
        filter->AddRef();
        return filter;
    }

    std::set<DWORD> Threads()
    {
        std::lock_guard<std::mutex> lock(mThreadsLock);
        return mThreads;
    }

    HRESULT CheckInputType(const CMediaType* type) override
    {
        return *type->Type() == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override
    {
        return *in == *out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *type = InputPin()->CurrentMediaType();
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        ALLOCATOR_PROPERTIES upstream = {1, 1, 1, 0};
        if (InputPin()->PeekAllocator())
            InputPin()->PeekAllocator()->GetProperties(&upstream);
        request->cBuffers = 2;
        request->cbBuffer = std::max(upstream.cbBuffer, LONG(1));
        ALLOCATOR_PROPERTIES actual;
        return allocator->SetProperties(request, &actual);
    }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override
    {
        {
            std::lock_guard<std::mutex> lock(mThreadsLock);
            mThreads.insert(GetCurrentThreadId());
        }
        BYTE *from = nullptr, *to = nullptr;
        in->GetPointer(&from);
        out->GetPointer(&to);
        LONG length = in->GetActualDataLength();
        if (length > out->GetSize())
            return E_FAIL;
        std::memcpy(to, from, size_t(length));
        out->SetActualDataLength(length);
        IncrementFrameNumber(to, length);
        return S_OK;
    }

private:
    CNumberTransform() : CTransformFilter("number transform", nullptr, CLSID_NumberTransform) {}

    std::mutex mThreadsLock;
    std::set<DWORD> mThreads;
};

class CNumberInPlace : public CTransInPlaceFilter
{
public:
    static CNumberInPlace* Create()
    {
        auto* filter = new CNumberInPlace;
        filter->AddRef();
        return filter;
    }

    HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
    HRESULT Transform(IMediaSample* sample) override
    {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        IncrementFrameNumber(data, sample->GetActualDataLength());
        return S_OK;
    }

private:
    CNumberInPlace() : CTransInPlaceFilter("number in place", nullptr, CLSID_NumberTransform, nullptr) {}
};
