#include "filters/effectfilters/AudioIndicatorFilter.h"

#include "filters/common/SampleBuffers.h"
#include "filters/common/VideoTypes.h"
#include "filters/effectfilters/effectfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/ColorSpace.h"
#include "dshow/base/WideText.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Times travel through the level picture's queue as the two 32-bit halves of a double.
void Split(double seconds, LONG halves[2])
{
    static_assert(sizeof(double) == 2 * sizeof(LONG));
    std::memcpy(halves, &seconds, sizeof(double));
}

double Join(const LONG halves[2])
{
    double seconds = 0;
    std::memcpy(&seconds, halves, sizeof(double));
    return seconds;
}
} // namespace

CAudioIndicatorInputPin::CAudioIndicatorInputPin(CAudioIndicatorFilter* filter, HRESULT* result)
    : CBaseInputPin("audio indicator input", filter, &filter->mLevelLock, result, u"Input"), mFilter(filter)
{
}

HRESULT CAudioIndicatorInputPin::CheckMediaType(const CMediaType* type)
{
    if (!type || *type->Type() != MEDIATYPE_Audio || *type->Subtype() != MEDIASUBTYPE_PCM)
        return E_FAIL;
    return S_OK;
}

void CAudioIndicatorInputPin::ApplyFormat(const AM_MEDIA_TYPE& type)
{
    // Through the bits-per-sample field.
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < 16)
        return;
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    CAutoLock lock(&mFilter->mLevelLock);
    mFilter->mPicture.SetSampleRate(format->nSamplesPerSec);
    mFilter->mPicture.SetChannelCount(static_cast<unsigned char>(format->nChannels));
    mFilter->mPicture.SetBitsPerSample(static_cast<unsigned char>(format->wBitsPerSample));
}

HRESULT CAudioIndicatorInputPin::SetMediaType(const CMediaType* type)
{
    ApplyFormat(*type);
    return CBaseInputPin::SetMediaType(type);
}

STDMETHODIMP CAudioIndicatorInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed)
    {
        m_mt = *changed;
        ApplyFormat(*changed);
        DeleteMediaType(changed);
    }
    {
        CAutoLock lock(&mFilter->mLevelLock);
        BYTE* data = nullptr;
        if (SUCCEEDED(sample->GetPointer(&data)) && data)
        {
            REFERENCE_TIME start = 0, stop = 0;
            sample->GetTime(&start, &stop);
            LONG from[2], to[2];
            Split(double(start) * 1e-7, from);
            Split(double(stop) * 1e-7, to);
            mFilter->mPicture.AddLevel(data, ULONG(sample->GetActualDataLength()), from[0], from[1], to[0],
                                       to[1]);
        }
    }
    mFilter->mChanged.Set();
    return hr;
}

STDMETHODIMP CAudioIndicatorInputPin::EndOfStream()
{
    mFilter->EndInput();
    return CBaseInputPin::EndOfStream();
}

HRESULT CAudioIndicatorInputPin::Inactive()
{
    mFilter->EndInput();
    return CBaseInputPin::Inactive();
}

STDMETHODIMP CAudioIndicatorInputPin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

CAudioIndicatorOutputPin::CAudioIndicatorOutputPin(CAudioIndicatorFilter* filter, HRESULT* result)
    : CSourceStream("audio indicator output", result, filter, u"Output"), mFilter(filter)
{
}

HRESULT CAudioIndicatorOutputPin::GetMediaType(int position, CMediaType* type)
{
    HRESULT hr = UVideoTypes::Begin(position, type);
    if (FAILED(hr))
        return hr;
    const CAudioLevelPicture& picture = mFilter->mPicture;
    if (!UDirectShowUtils::ModifyScreenCaptureColorType(position, type, picture.GetWidth(),
                                                        picture.GetHeight()))
        return VFW_S_NO_MORE_ITEMS;
    if (*type->FormatType() == FORMAT_VideoInfo)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
        info->rcSource = {0, 0, picture.GetWidth(), picture.GetHeight()};
        info->rcTarget = {0, 0, picture.GetWidth(), picture.GetHeight()};
        info->dwBitRate = info->bmiHeader.biSizeImage * 16;
        info->AvgTimePerFrame = 5000000;
    }
    return S_OK;
}

HRESULT CAudioIndicatorOutputPin::CheckMediaType(const CMediaType* type)
{
    const BITMAPINFOHEADER* header = type ? UVideoTypes::Bitmap(*type) : nullptr;
    if (!header)
        return E_FAIL;
    const CAudioLevelPicture& picture = mFilter->mPicture;
    if (UDirectShowUtils::GetColorFormat(type) != picture.GetColor())
        return E_FAIL;
    if (header->biHeight != picture.GetHeight() && header->biHeight != -LONG(picture.GetHeight()))
        return E_FAIL;
    return S_OK;
}

void CAudioIndicatorOutputPin::ApplyFormat(const AM_MEDIA_TYPE& type)
{
    const BITMAPINFOHEADER* header = UVideoTypes::Bitmap(type);
    if (!header)
        return;
    CAutoLock lock(&mFilter->mLevelLock);
    mFilter->mPicture.SetWidth(static_cast<unsigned short>(header->biWidth));
    mFilter->mPicture.SetTopDown(header->biHeight < 0);
    mFilter->mPicture.SetColor(UDirectShowUtils::GetColorFormat(&type));
}

HRESULT CAudioIndicatorOutputPin::SetMediaType(const CMediaType* type)
{
    ApplyFormat(*type);
    return CSourceStream::SetMediaType(type);
}

HRESULT CAudioIndicatorOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    if (!allocator || !request)
        return E_POINTER;
    if (const BITMAPINFOHEADER* header = UVideoTypes::Bitmap(m_mt))
    {
        request->cBuffers = 1;
        request->cbBuffer = LONG(UColorSpace::GetLineSize(mFilter->mPicture.GetColor(),
                                                          static_cast<unsigned short>(header->biWidth))) *
                            (header->biHeight < 0 ? -header->biHeight : header->biHeight);
    }
    return USampleBuffers::Request(allocator, request);
}

HRESULT CAudioIndicatorOutputPin::OnThreadCreate()
{
    CAutoLock lock(&mFilter->mLevelLock);
    mFilter->mPicture.SetFlag(false);
    return S_OK;
}

HRESULT CAudioIndicatorOutputPin::OnThreadDestroy()
{
    // Pictures the run left behind would come out with its times at the start of the next.
    CAutoLock lock(&mFilter->mLevelLock);
    CAudioLevelPicture& picture = mFilter->mPicture;
    std::vector<unsigned char> discarded(size_t(std::max<LONG>(picture.GetImageSize(), 0)));
    LONG start[2], stop[2];
    while (picture.GetNextImage(discarded.data(), start, stop))
    {
    }
    return S_OK;
}

HRESULT CAudioIndicatorOutputPin::FillBuffer(IMediaSample* sample)
{
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed)
    {
        ApplyFormat(*changed);
        DeleteMediaType(changed);
    }
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer)) || !buffer)
        return E_FAIL;
    for (;;)
    {
        {
            CAutoLock lock(&mFilter->mLevelLock);
            CAudioLevelPicture& picture = mFilter->mPicture;
            // The picture must fit the sample.
            if (picture.GetImageSize() > sample->GetSize())
                return E_FAIL;
            LONG start[2], stop[2];
            if (picture.GetNextImage(buffer, start, stop))
            {
                sample->SetActualDataLength(picture.GetImageSize());
                REFERENCE_TIME from = REFERENCE_TIME(Join(start) * 10000000.0 + 0.5);
                REFERENCE_TIME to = REFERENCE_TIME(Join(stop) * 10000000.0 + 0.5);
                sample->SetTime(&from, &to);
                return S_OK;
            }
            // Nothing queued, and nothing more to come.
            if (picture.GetFlag())
                return S_FALSE;
        }
        // Woken by the next picture or the end; the time-out only bounds a wait that missed its wake-up.
        mFilter->mChanged.Wait(100);
    }
}

STDMETHODIMP CAudioIndicatorOutputPin::Notify(IBaseFilter*, Quality)
{
    return S_OK;
}

CUnknown* CALLBACK CAudioIndicatorFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    HRESULT hr = S_OK;
    auto* filter = new (std::nothrow) CAudioIndicatorFilter(outer, &hr);
    if (!filter)
        hr = E_OUTOFMEMORY;
    if (result)
        *result = hr;
    return filter;
}

CAudioIndicatorFilter::CAudioIndicatorFilter(LPUNKNOWN outer, HRESULT* result)
    : CSource(nullptr, outer, CLSID_AudioIndicatorFilter, result)
{
    CAutoLock lock(&m_cStateLock);
    mOutput = new (std::nothrow) CAudioIndicatorOutputPin(this, result);
    if (!mOutput && result)
        *result = E_OUTOFMEMORY;
    mPicture.SetFlag(true);
}

CAudioIndicatorFilter::~CAudioIndicatorFilter()
{
    if (m_State != State_Stopped)
        Stop();
    delete mInput;
}

int CAudioIndicatorFilter::GetPinCount()
{
    return 2;
}

CBasePin* CAudioIndicatorFilter::GetPin(int index)
{
    CAutoLock lock(&m_cStateLock);
    if (index == 0)
    {
        if (!mInput)
        {
            HRESULT hr = S_OK;
            mInput = new (std::nothrow) CAudioIndicatorInputPin(this, &hr);
            if (mInput && FAILED(hr))
            {
                delete mInput;
                mInput = nullptr;
            }
        }
        return mInput;
    }
    return index == 1 ? mOutput : nullptr;
}

STDMETHODIMP CAudioIndicatorFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!pin || !id)
        return E_POINTER;
    if (dshowbase::WideEqual(id, u"1") && mOutput)
    {
        *pin = mOutput;
        mOutput->AddRef();
        return S_OK;
    }
    return CSource::FindPin(id, pin);
}

void CAudioIndicatorFilter::EndInput()
{
    {
        CAutoLock lock(&mLevelLock);
        mPicture.SetFlag(true);
    }
    mChanged.Set();
}

STDMETHODIMP CAudioIndicatorFilter::Stop()
{
    EndInput();
    return CSource::Stop();
}
