#pragma once

// An output pin whose frames come from a bitmap feeder: uncompressed RGB in a VIDEOINFOHEADER, the
// feeder's size, colour and row order following the connected type. Each frame is copied into a sample of
// the negotiated allocator, which holds one buffer of the pin's first offered type.

#include "dshow/base/Source.h"

class CBitmapFeeder;

class CPushSourceStream : public CSourceStream
{
public:
    CPushSourceStream(const char* objectName, HRESULT* result, CSource* filter, LPCWSTR pinName);

    // The pin's feeder (the pin owns it).
    virtual CBitmapFeeder* GetFeeder() = 0;

    // A VIDEOINFOHEADER type of one of the RGB colours 101, 102, 103, 106, 107.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // Quality notices are taken and ignored.
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

protected:
    // The feeder takes the colour, size and row order of a VIDEOINFOHEADER type.
    void ApplyToFeeder(const AM_MEDIA_TYPE& type);
    // A type that the sample carries is applied to the feeder and freed.
    void ApplySampleType(IMediaSample* sample);
    // The feeder's frame into the sample, never more than either holds; black when the feeder has none.
    HRESULT CopyFrame(IMediaSample* sample);

private:
    bool mTopDown = false; // the row order the feeder was given last
};
