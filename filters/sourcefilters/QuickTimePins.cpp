#include "filters/sourcefilters/QuickTimePins.h"

#include "filters/common/SampleBuffers.h"
#include "filters/common/VideoTypes.h"
#include "filters/sourcefilters/QuickTimeMovie.h"
#include "filters/sourcefilters/QuickTimeTrack.h"
#include "graphkit/DirectShowUtils.h"

#include <cstring>

CQuickTimeTrackPin::CQuickTimeTrackPin(const char* objectName, HRESULT* result, CSource* filter, LPCWSTR name,
                                       CQuickTimeMovie* movie, CQuickTimeTrack* track)
    : CSourceStream(objectName, result, filter, name), mMovie(movie), mTrack(track)
{
}

STDMETHODIMP CQuickTimeTrackPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking)
        return m_pFilter->QueryInterface(iid, object);
    return CSourceStream::NonDelegatingQueryInterface(iid, object);
}

HRESULT CQuickTimeTrackPin::OnThreadCreate()
{
    CAutoLock lock(&mLock);
    if (!mTrack->IsOpen())
        mTrack->Open();
    return S_OK;
}

HRESULT CQuickTimeTrackPin::OnThreadDestroy()
{
    CAutoLock lock(&mLock);
    mTrack->Close();
    return S_OK;
}

STDMETHODIMP CQuickTimeTrackPin::Notify(IBaseFilter*, Quality quality)
{
    if (quality.Late > 0)
    {
        CAutoLock lock(&mLock);
        mTrack->SetCurrentTime(mTrack->GetCurrentTime() + double(quality.Late) * 1e-7);
    }
    return S_OK;
}

HRESULT CQuickTimeTrackPin::ReadTrack(IMediaSample* sample, double& start, double& end, bool& continuous)
{
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed)
    {
        TakeSampleType(*changed);
        DeleteMediaType(changed);
    }
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer)) || !buffer)
        return E_FAIL;
    int size = sample->GetSize();
    if (!mTrack->Read(buffer, size, start, end, continuous))
        return S_FALSE;
    sample->SetActualDataLength(size);
    return S_OK;
}

HRESULT CQuickTimeTrackPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return USampleBuffers::RequestFirstType(this, allocator, request);
}

CQuickTimeVideoPin::CQuickTimeVideoPin(HRESULT* result, CSource* filter, CQuickTimeMovie* movie,
                                       CQuickTimeVideoTrack* track)
    : CQuickTimeTrackPin("quicktime video pin", result, filter, u"Video Pin", movie, track), mVideo(track)
{
}

STDMETHODIMP CQuickTimeVideoPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IOutputColorSettings)
        return GetInterface(static_cast<IOutputColorSettings*>(this), object);
    return CQuickTimeTrackPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CQuickTimeVideoPin::GetMediaType(int position, CMediaType* type)
{
    HRESULT hr = UVideoTypes::Begin(position, type);
    if (FAILED(hr))
        return hr;
    if (!UDirectShowUtils::ModifyQuickTimeColorType(position, type, mOutputColor,
                                                    static_cast<unsigned short>(mVideo->GetWidth()),
                                                    static_cast<unsigned short>(mVideo->GetHeight())))
        return VFW_S_NO_MORE_ITEMS;
    const double rate = mVideo->GetFrameRate();
    if (*type->FormatType() == FORMAT_VideoInfo2)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER2*>(type->Format());
        info->dwPictAspectRatioX = DWORD(info->bmiHeader.biWidth);
        info->dwPictAspectRatioY =
            DWORD(info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight);
        info->dwBitRate = DWORD(double(info->bmiHeader.biSizeImage) * rate * 8);
        info->AvgTimePerFrame = rate > 0 ? REFERENCE_TIME(10000000.0 / rate) : 0;
    }
    else if (*type->FormatType() == FORMAT_VideoInfo)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
        info->dwBitRate = DWORD(double(info->bmiHeader.biSizeImage) * rate * 8);
        info->AvgTimePerFrame = rate > 0 ? REFERENCE_TIME(10000000.0 / rate) : 0;
    }
    return S_OK;
}

HRESULT CQuickTimeVideoPin::CheckMediaType(const CMediaType* type)
{
    if (!type || (*type->FormatType() != FORMAT_VideoInfo && *type->FormatType() != FORMAT_VideoInfo2) ||
        !type->Format())
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    if (mOutputColor != ColorNone ? color != mOutputColor : color == ColorNone)
        return E_FAIL;
    return S_OK;
}

HRESULT CQuickTimeVideoPin::SetMediaType(const CMediaType* type)
{
    HRESULT hr = CQuickTimeTrackPin::SetMediaType(type);
    if (SUCCEEDED(hr))
    {
        CAutoLock lock(&mLock);
        mVideo->SetColor(UDirectShowUtils::GetColorFormat(type));
    }
    return hr;
}

HRESULT CQuickTimeVideoPin::FillBuffer(IMediaSample* sample)
{
    CAutoLock lock(&mLock);
    double start = 0, end = 0;
    bool continuous = false;
    HRESULT hr = ReadTrack(sample, start, end, continuous);
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME from = REFERENCE_TIME(start * 10000000.0), to = REFERENCE_TIME(end * 10000000.0);
    sample->SetTime(&from, &to);
    sample->SetMediaTime(&from, &to);
    sample->SetDiscontinuity(!continuous);
    return S_OK;
}

void CQuickTimeVideoPin::TakeSampleType(const AM_MEDIA_TYPE& type)
{
    mVideo->SetColor(UDirectShowUtils::GetColorFormat(&type));
}

STDMETHODIMP CQuickTimeVideoPin::SetOutputColor(EColorFormat color)
{
    mOutputColor = color;
    return S_OK;
}

STDMETHODIMP CQuickTimeVideoPin::GetOutputColor(EColorFormat* color)
{
    if (!color)
        return E_POINTER;
    *color = mOutputColor;
    return S_OK;
}

CQuickTimeAudioPin::CQuickTimeAudioPin(HRESULT* result, CSource* filter, CQuickTimeMovie* movie,
                                       CQuickTimeAudioTrack* track)
    : CQuickTimeTrackPin("quicktime audio pin", result, filter, u"Audio Pin", movie, track), mAudio(track)
{
}

HRESULT CQuickTimeAudioPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!type)
        return E_POINTER;
    type->ResetFormatBuffer();
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    type->SetTemporalCompression(FALSE);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(mAudio->GetChannels());
    format.nSamplesPerSec = mAudio->GetSampleRate();
    format.wBitsPerSample = WORD(mAudio->GetSampleSize());
    format.nBlockAlign = WORD(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;
    if (!type->SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format)))
        return E_OUTOFMEMORY;
    type->SetSampleSize(format.nAvgBytesPerSec);
    return S_OK;
}

HRESULT CQuickTimeAudioPin::CheckMediaType(const CMediaType* type)
{
    CMediaType offered;
    if (!type || GetMediaType(0, &offered) != S_OK || !(offered == *type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CQuickTimeAudioPin::FillBuffer(IMediaSample* sample)
{
    CAutoLock lock(&mLock);
    double start = 0, end = 0;
    bool continuous = false;
    HRESULT hr = ReadTrack(sample, start, end, continuous);
    if (hr != S_OK)
        return hr;
    REFERENCE_TIME from = REFERENCE_TIME(start * 10000000.0 + 0.5),
                   to = REFERENCE_TIME(end * 10000000.0 + 0.5);
    sample->SetTime(&from, &to);
    sample->SetDiscontinuity(FALSE);
    return S_OK;
}
