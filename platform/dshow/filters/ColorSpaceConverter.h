#pragma once

// The Color Space Converter (CLSID_Colour): uncompressed pictures of any of the usual formats in, RGB out
// (RGB32, RGB24, RGB565, RGB555) at the same size, through libswscale. Internal to the dshow library.

#include "dshow/base/TransformFilter.h"

struct SwsContext;

class CColorSpaceConverter : public CTransformFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CColorSpaceConverter() override;

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT StopStreaming() override;

protected:
    BOOL CreatePins() override;

private:
    CColorSpaceConverter(LPUNKNOWN outer);

    SwsContext* mScaler = nullptr;
};
