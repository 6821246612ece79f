#include "filters/common/PushSourceStream.h"

#include "filters/common/SampleBuffers.h"
#include "graphkit/DirectShowUtils.h"
#include "winkit/BitmapFeeder.h"

#include <algorithm>
#include <cstring>

CPushSourceStream::CPushSourceStream(const char* objectName, HRESULT* result, CSource* filter,
                                     LPCWSTR pinName)
    : CSourceStream(objectName, result, filter, pinName)
{
}

HRESULT CPushSourceStream::CheckMediaType(const CMediaType* type)
{
    if (!type || *type->FormatType() != FORMAT_VideoInfo || !type->Format() ||
        type->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_FAIL;
    switch (UDirectShowUtils::GetColorFormat(type))
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorRgb24:
        case ColorRgba32:
        case ColorRgb32:
            return S_OK;
        default:
            return E_FAIL;
    }
}

HRESULT CPushSourceStream::SetMediaType(const CMediaType* type)
{
    HRESULT hr = CSourceStream::SetMediaType(type);
    if (SUCCEEDED(hr))
        ApplyToFeeder(*type);
    return hr;
}

void CPushSourceStream::ApplyToFeeder(const AM_MEDIA_TYPE& type)
{
    if (type.formattype != FORMAT_VideoInfo || !type.pbFormat || type.cbFormat < sizeof(VIDEOINFOHEADER))
        return;
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(&type);
    const auto width = static_cast<unsigned short>(header.biWidth);
    const auto height = static_cast<unsigned short>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    CBitmapFeeder* feeder = GetFeeder();
    // A frame made for another layout would be read past its end: it is made again.
    if (color != feeder->GetColor() || width != feeder->GetBitmapWidth() ||
        height != feeder->GetBitmapHeight() || (header.biHeight < 0) != mTopDown)
        feeder->ResetBuffer();
    feeder->SetColor(color);
    feeder->SetBitmapWidth(width);
    feeder->SetBitmapHeight(height);
    feeder->SetNegativeHeight(header.biHeight < 0);
    mTopDown = header.biHeight < 0;
}

void CPushSourceStream::ApplySampleType(IMediaSample* sample)
{
    AM_MEDIA_TYPE* type = nullptr;
    if (sample->GetMediaType(&type) == S_OK && type)
    {
        ApplyToFeeder(*type);
        DeleteMediaType(type);
    }
}

HRESULT CPushSourceStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return USampleBuffers::RequestFirstType(this, allocator, request);
}

STDMETHODIMP CPushSourceStream::Notify(IBaseFilter*, Quality)
{
    return S_OK;
}

HRESULT CPushSourceStream::CopyFrame(IMediaSample* sample)
{
    BYTE* target = nullptr;
    if (FAILED(sample->GetPointer(&target)) || !target)
        return E_FAIL;
    const LONG room = std::max<LONG>(sample->GetSize(), 0);
    CBitmapFeeder* feeder = GetFeeder();
    const unsigned char* frame = feeder->GetBuffer();
    const LONG size = LONG(std::min<ULONG>(feeder->GetBufferSize(), ULONG(room)));
    // Without a frame the sample is black rather than whatever the buffer held before.
    if (frame)
        std::memcpy(target, frame, size_t(size));
    else
        std::memset(target, 0, size_t(size));
    sample->SetActualDataLength(size);
    return S_OK;
}
