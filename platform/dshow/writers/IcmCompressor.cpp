#include "dshow/writers/IcmCompressor.h"
#include "dshow/writers/Buffers.h"

#include "dshow/base/WideText.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/writers/PacketOutput.h"

extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
const DWORD kStateTag = MAKEFOURCC('F', 'V', 'C', 'S');

bool SameVideo(const CMediaType& a, const CMediaType& b)
{
    const BITMAPINFOHEADER* x = UMediaFormats::BitmapHeaderOf(a);
    const BITMAPINFOHEADER* y = UMediaFormats::BitmapHeaderOf(b);
    return x && y && a.majortype == b.majortype && a.subtype == b.subtype &&
           x->biCompression == y->biCompression && x->biWidth == y->biWidth &&
           std::abs(x->biHeight) == std::abs(y->biHeight);
}
} // namespace

const double CIcmCompressor::kDefaultQuality = 0.75;
const LONG CIcmCompressor::kDefaultKeyFrameRate = 15;

// --- Output pin ---

CIcmOutputPin::CIcmOutputPin(const char* name, CIcmCompressor* filter, HRESULT* result, LPCWSTR pinName)
    : CTransformOutputPin(name, filter, result, pinName), mCompressor(filter)
{
}

STDMETHODIMP CIcmOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IAMVideoCompression)
        return GetInterface(static_cast<IAMVideoCompression*>(this), object);
    return CTransformOutputPin::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CIcmOutputPin::put_KeyFrameRate(LONG keyFrameRate)
{
    std::lock_guard<std::mutex> guard(mCompressor->mSettingsLock);
    mCompressor->mKeyFrameRate = keyFrameRate < 0 ? CIcmCompressor::kDefaultKeyFrameRate : keyFrameRate;
    return S_OK;
}

STDMETHODIMP CIcmOutputPin::get_KeyFrameRate(LONG* keyFrameRate)
{
    if (!keyFrameRate)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(mCompressor->mSettingsLock);
    *keyFrameRate = mCompressor->mKeyFrameRate;
    return S_OK;
}

STDMETHODIMP CIcmOutputPin::put_Quality(double quality)
{
    if (quality > 1.0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(mCompressor->mSettingsLock);
    mCompressor->mQuality = quality < 0.0 ? CIcmCompressor::kDefaultQuality : quality;
    return S_OK;
}

STDMETHODIMP CIcmOutputPin::get_Quality(double* quality)
{
    if (!quality)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(mCompressor->mSettingsLock);
    *quality = mCompressor->mQuality;
    return S_OK;
}

STDMETHODIMP CIcmOutputPin::GetInfo(WCHAR* version, int* versionSize, LPWSTR description,
                                    int* descriptionSize, LONG* defaultKeyFrameRate,
                                    LONG* defaultPFramesPerKey, double* defaultQuality, LONG* capabilities)
{
    // Texts into buffers whose sizes are in bytes; the size needed comes back.
    auto copy = [](const std::u16string& text, WCHAR* buffer, int* size)
    {
        if (!size)
            return;
        if (buffer && *size > 0)
            dshowbase::WideCopy(buffer, size_t(*size) / sizeof(WCHAR), text.c_str());
        *size = int((text.size() + 1) * sizeof(WCHAR));
    };
    copy(dshowbase::Widen((std::string("libavcodec ") + av_version_info()).c_str()), version, versionSize);
    copy(mCompressor->mCodec->friendlyName, description, descriptionSize);
    const bool intra = mCompressor->mCodec->intraOnly;
    if (defaultKeyFrameRate)
        *defaultKeyFrameRate = intra ? 1 : CIcmCompressor::kDefaultKeyFrameRate;
    if (defaultPFramesPerKey)
        *defaultPFramesPerKey = 0;
    if (defaultQuality)
        *defaultQuality = CIcmCompressor::kDefaultQuality;
    if (capabilities)
        *capabilities = CompressionCaps_CanQuality | (intra ? 0 : CompressionCaps_CanKeyFrame);
    return S_OK;
}

// --- Filter ---

CIcmCompressor::CIcmCompressor(const SVideoCodec* codec, HRESULT* result)
    : CTransformFilter("video compressor", nullptr, GUID_NULL), mCodec(codec)
{
    (void)result;
}

CIcmCompressor* CIcmCompressor::Create(const SVideoCodec* codec, HRESULT* result)
{
    auto* compressor = new (std::nothrow) CIcmCompressor(codec, result);
    if (!compressor)
        *result = E_OUTOFMEMORY;
    return compressor;
}

BOOL CIcmCompressor::CreatePins()
{
    return CreatePinPair<CTransformInputPin, CIcmOutputPin>(this, u"Input", u"Output");
}

STDMETHODIMP CIcmCompressor::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IAMVfwCompressDialogs)
        return GetInterface(static_cast<IAMVfwCompressDialogs*>(this), object);
    return CTransformFilter::NonDelegatingQueryInterface(iid, object);
}

SVideoEncoding CIcmCompressor::Settings(LONG width, LONG height) const
{
    SVideoEncoding settings;
    settings.encoder = mCodec->encoder;
    settings.width = width;
    settings.height = height;
    settings.fourcc = mCodec->fourcc;
    std::lock_guard<std::mutex> guard(const_cast<std::mutex&>(mSettingsLock));
    settings.quality = mQuality;
    settings.keyFrameRate = mCodec->intraOnly ? 1 : mKeyFrameRate;
    return settings;
}

HRESULT CIcmCompressor::CheckConnect(PIN_DIRECTION direction, IPin* pin)
{
    if (direction != PINDIR_INPUT)
        return S_OK;
    mUpstreamOffersNative = false;
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return S_OK;
    AM_MEDIA_TYPE* type = nullptr;
    while (!mUpstreamOffersNative && types->Next(1, &type, nullptr) == S_OK && type)
    {
        mUpstreamOffersNative = TakesAsItIs(*type);
        DeleteMediaType(type);
        type = nullptr;
    }
    types->Release();
    return S_OK;
}

bool CIcmCompressor::TakesAsItIs(const AM_MEDIA_TYPE& type) const
{
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(type);
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(type);
    return format && header && !(format->rgb && header->biHeight > 0) &&
           format->pixels == CVideoEncoder::PixelsOf(mCodec->encoder, std::abs(header->biHeight));
}

HRESULT CIcmCompressor::CheckInputType(const CMediaType* type)
{
    if (*type->Type() != MEDIATYPE_Video || !UMediaFormats::VideoFormatOf(*type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (mUpstreamOffersNative && !TakesAsItIs(*type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // What the encoder takes is known best by asking it.
    CVideoEncoder probe;
    return probe.Open(Settings(0, 0), *type);
}

HRESULT CIcmCompressor::CompleteConnect(PIN_DIRECTION direction, IPin*)
{
    if (direction != PINDIR_INPUT)
        return S_OK;
    CVideoEncoder encoder;
    HRESULT hr = encoder.Open(Settings(0, 0), InputPin()->CurrentMediaType());
    if (SUCCEEDED(hr))
        hr = encoder.OutputType(&mOutputType);
    return hr;
}

HRESULT CIcmCompressor::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
    {
        mOutputType = CMediaType();
        mUpstreamOffersNative = false;
    }
    return S_OK;
}

HRESULT CIcmCompressor::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || !mOutputType.IsValid())
        return VFW_S_NO_MORE_ITEMS;
    *type = mOutputType;
    return S_OK;
}

HRESULT CIcmCompressor::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    (void)in;
    return mOutputType.IsValid() && SameVideo(*out, mOutputType) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CIcmCompressor::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(OutputPin()->CurrentMediaType());
    if (!header)
        return E_UNEXPECTED;
    // A compressed picture is seldom larger than the raw one; room for the worst.
    return SetBuffers(allocator, request, 2, LONG(header->biWidth) * std::abs(header->biHeight) * 4 + 65536);
}

HRESULT CIcmCompressor::StartStreaming()
{
    mLastPts = -1;
    return mEncoder.Open(Settings(0, 0), InputPin()->CurrentMediaType());
}

HRESULT CIcmCompressor::StopStreaming()
{
    mEncoder.Close();
    return S_OK;
}

HRESULT CIcmCompressor::Receive(IMediaSample* sample)
{
    if (InputPin()->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return OutputPin()->Deliver(sample);
    const AM_SAMPLE2_PROPERTIES* props = InputPin()->SampleProps();
    const REFERENCE_TIME duration = mEncoder.FrameDuration();
    // Pictures are numbered by their time; one that would share its predecessor's number follows it.
    int64_t pts = (props->dwSampleFlags & AM_SAMPLE_TIMEVALID) ? (props->tStart + duration / 2) / duration
                                                               : mLastPts + 1;
    pts = std::max(pts, mLastPts + 1);
    mLastPts = pts;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    CPacketList packets;
    HRESULT hr = mEncoder.Encode(data, sample->GetActualDataLength(), pts, packets);
    if (FAILED(hr))
        return hr;
    return Deliver(packets);
}

HRESULT CIcmCompressor::EndOfStream()
{
    CPacketList packets;
    if (mEncoder.IsOpen() && SUCCEEDED(mEncoder.Flush(packets)))
        Deliver(packets);
    return CTransformFilter::EndOfStream();
}

HRESULT CIcmCompressor::Deliver(CPacketList& packets)
{
    return UPacketOutput::Deliver(OutputPin(), packets, mEncoder.Context()->time_base,
                                  mEncoder.FrameDuration());
}

STDMETHODIMP CIcmCompressor::ShowDialog(int dialog, HWND window)
{
    // DV's rate is fixed by its format: it has nothing to set.
    const bool configurable = mCodec->fourcc != MAKEFOURCC('d', 'v', 's', 'd');
    switch (dialog)
    {
        case VfwCompressDialog_QueryConfig:
            return configurable ? S_OK : S_FALSE;
        case VfwCompressDialog_QueryAbout:
            return S_OK;
        case VfwCompressDialog_Config:
        {
            if (!configurable)
                return E_NOTIMPL;
            double quality;
            LONG keyFrameRate;
            {
                std::lock_guard<std::mutex> guard(mSettingsLock);
                quality = mQuality;
                keyFrameRate = mKeyFrameRate;
            }
            if (UCompressorDialogs::Settings(window, mCodec->friendlyName, &quality, &keyFrameRate,
                                             !mCodec->intraOnly))
            {
                std::lock_guard<std::mutex> guard(mSettingsLock);
                mQuality = quality;
                mKeyFrameRate = keyFrameRate;
            }
            return S_OK;
        }
        case VfwCompressDialog_About:
            UCompressorDialogs::About(window, mCodec->friendlyName, mCodec->encoder);
            return S_OK;
        default:
            return E_INVALIDARG;
    }
}

STDMETHODIMP CIcmCompressor::GetState(LPVOID state, int* size)
{
    if (!size)
        return E_POINTER;
    if (!state)
    {
        *size = int(sizeof(SIcmState));
        return S_OK;
    }
    if (*size < int(sizeof(SIcmState)))
        return E_INVALIDARG;
    SIcmState record{kStateTag, sizeof(SIcmState), 0, 0};
    {
        std::lock_guard<std::mutex> guard(mSettingsLock);
        record.quality = DWORD(mQuality * 10000.0 + 0.5);
        record.keyFrameRate = mKeyFrameRate;
    }
    std::memcpy(state, &record, sizeof record);
    *size = int(sizeof record);
    return S_OK;
}

STDMETHODIMP CIcmCompressor::SetState(LPVOID state, int size)
{
    if (!state)
        return E_POINTER;
    SIcmState record;
    if (size != int(sizeof record))
        return E_INVALIDARG;
    std::memcpy(&record, state, sizeof record);
    if (record.tag != kStateTag || record.size != sizeof record || record.quality > 10000 ||
        record.keyFrameRate < 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(mSettingsLock);
    mQuality = record.quality / 10000.0;
    mKeyFrameRate = record.keyFrameRate;
    return S_OK;
}
