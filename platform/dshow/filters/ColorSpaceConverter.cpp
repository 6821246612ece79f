#include "dshow/filters/ColorSpaceConverter.h"

#include "dshow/filters/MediaFormats.h"

extern "C"
{
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <new>

namespace
{
// What the converter gives, in the order it offers it.
const GUID* const kOutputs[] = {&MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB565,
                                &MEDIASUBTYPE_RGB555};

bool IsPicture(const CMediaType& type)
{
    return *type.Type() == MEDIATYPE_Video &&
           (*type.FormatType() == FORMAT_VideoInfo || *type.FormatType() == FORMAT_VideoInfo2) &&
           UMediaFormats::VideoFormatOf(type) && UMediaFormats::BitmapHeaderOf(type);
}
} // namespace

CUnknown* CALLBACK CColorSpaceConverter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CColorSpaceConverter(outer);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CColorSpaceConverter::CColorSpaceConverter(LPUNKNOWN outer)
    : CTransformFilter("color space converter", outer, CLSID_Colour)
{
}

CColorSpaceConverter::~CColorSpaceConverter()
{
    sws_freeContext(mScaler);
}

BOOL CColorSpaceConverter::CreatePins()
{
    return CreatePinPair<CTransformInputPin, CTransformOutputPin>(this, u"Input", u"XForm Out");
}

HRESULT CColorSpaceConverter::CheckInputType(const CMediaType* type)
{
    if (!IsPicture(*type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(*type);
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(*type);
    return header->biWidth > 0 && header->biHeight != 0 && header->biBitCount == format->bits &&
                   (format->rgb || header->biHeight > 0)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CColorSpaceConverter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    if (CheckInputType(in) != S_OK || !IsPicture(*out))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(*out);
    const BITMAPINFOHEADER* from = UMediaFormats::BitmapHeaderOf(*in);
    const BITMAPINFOHEADER* to = UMediaFormats::BitmapHeaderOf(*out);
    if (!format->rgb || to->biBitCount != format->bits)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return to->biWidth == from->biWidth && std::abs(to->biHeight) == std::abs(from->biHeight)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CColorSpaceConverter::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position >= int(std::size(kOutputs)))
        return VFW_S_NO_MORE_ITEMS;
    const CMediaType& input = InputPin()->CurrentMediaType();
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(input);
    return UMediaFormats::MakeVideoType(*UMediaFormats::VideoFormatOf(*kOutputs[position]), header->biWidth,
                                        std::abs(header->biHeight), UMediaFormats::FrameDurationOf(input),
                                        AVRational{0, 1}, 0, false, type)
               ? S_OK
               : E_OUTOFMEMORY;
}

HRESULT CColorSpaceConverter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    const CMediaType& out = OutputPin()->CurrentMediaType();
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(out);
    request->cBuffers = std::max<LONG>(request->cBuffers, 2);
    request->cbBuffer =
        UMediaFormats::PictureSize(*UMediaFormats::VideoFormatOf(out), header->biWidth, header->biHeight);
    request->cbAlign = std::max<LONG>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CColorSpaceConverter::Transform(IMediaSample* in, IMediaSample* out)
{
    const CMediaType& inType = InputPin()->CurrentMediaType();
    const CMediaType& outType = OutputPin()->CurrentMediaType();
    const SVideoFormat* fromFormat = UMediaFormats::VideoFormatOf(inType);
    const SVideoFormat* toFormat = UMediaFormats::VideoFormatOf(outType);
    const BITMAPINFOHEADER* from = UMediaFormats::BitmapHeaderOf(inType);
    const BITMAPINFOHEADER* to = UMediaFormats::BitmapHeaderOf(outType);
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    in->GetPointer(&source);
    out->GetPointer(&target);
    const LONG inSize = UMediaFormats::PictureSize(*fromFormat, from->biWidth, from->biHeight);
    const LONG outSize = UMediaFormats::PictureSize(*toFormat, to->biWidth, to->biHeight);
    if (!source || !target || in->GetActualDataLength() < inSize || out->GetSize() < outSize)
        return S_FALSE; // a short picture is dropped
    SPictureLayout fromLayout, toLayout;
    UMediaFormats::PictureLayout(*fromFormat, from->biWidth, from->biHeight, source, &fromLayout);
    UMediaFormats::PictureLayout(*toFormat, to->biWidth, to->biHeight, target, &toLayout);
    const int width = int(from->biWidth), height = int(std::abs(from->biHeight));
    mScaler = sws_getCachedContext(mScaler, width, height, fromFormat->pixels, width, height,
                                   toFormat->pixels, SWS_POINT, nullptr, nullptr, nullptr);
    if (!mScaler)
        return E_OUTOFMEMORY;
    sws_scale(mScaler, fromLayout.data, fromLayout.linesize, 0, height, toLayout.data, toLayout.linesize);
    out->SetActualDataLength(outSize);
    return S_OK;
}

HRESULT CColorSpaceConverter::StopStreaming()
{
    sws_freeContext(mScaler);
    mScaler = nullptr;
    return S_OK;
}
