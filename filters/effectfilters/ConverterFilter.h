#pragma once

// A transform filter that owns one video converter: it takes uncompressed video in any colour the colour
// tables know and delivers the converter's output in the best colour downstream accepts (or the one asked
// for through IOutputColorSettings). Subclasses make the converter and decide the output size.

#include "filters/common/OutputColorSettings.h"

#include "dshow/base/TransformFilter.h"

class CVideoConverter;

class CConverterFilter : public CTransformFilter, public IOutputColorSettings
{
public:
    // What a create function of the module's class factory returns: the filter newed, with its converter
    // made; null and E_OUTOFMEMORY when the filter could not be had.
    static CUnknown* Created(CConverterFilter* filter, HRESULT* result);

    CConverterFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid);
    ~CConverterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Makes the converter and keeps it.
    virtual void CreateConverter() {}
    // Whether the proposed output size is acceptable.
    virtual bool CheckOutputSize(const CMediaType* input, const CMediaType* output);
    // A last touch on each output type offered.
    virtual void AdjustOutputType(CMediaType* type);
    // Takes the stream's own facts (size, aspect ratio) from a newly set input type.
    virtual void ReadInputType(const CMediaType* type);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* input, const CMediaType* output) override;
    // The input's type in the position-th colour preferred for it, at the converter's target size.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    // One frame through the converter; a frame it cannot convert fails the sample and the stream.
    HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

    STDMETHODIMP SetOutputColor(EColorFormat color) override;
    STDMETHODIMP GetOutputColor(EColorFormat* color) override;

    CVideoConverter* GetConverter() const { return mConverter; }

protected:
    HRESULT ConvertSample(IMediaSample* input, IMediaSample* output);
    // The converter's input (or output) colour, size, image size and row order from a video type.
    virtual void SetConverterFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type);
    // A type the sample carries becomes the pin's and the converter's.
    void TakeSampleType(IMediaSample* sample, PIN_DIRECTION direction);

    CVideoConverter* mConverter = nullptr;
    EColorFormat mOutputColor = ColorNone;
};
