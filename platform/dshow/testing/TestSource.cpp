#include "dshow/testing/TestSource.h"

#include "dshow/base/Seeking.h"
#include "dshow/base/WideText.h"
#include "win32/Time.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// {5C1E7A20-3D44-4B8B-9F0A-6E2C19D3B701}
DEFINE_GUID(CLSID_TestSource, 0x5C1E7A20, 0x3D44, 0x4B8B, 0x9F, 0x0A, 0x6E, 0x2C, 0x19, 0xD3, 0xB7, 0x01);
} // namespace

CTestSource::CTestSource(HRESULT* result) : CSource("test source", nullptr, CLSID_TestSource, result) {}

CTestSource* CTestSource::Create()
{
    HRESULT hr = S_OK;
    auto* source = new CTestSource(&hr);
    source->AddRef();
    return source;
}

CTestSourceStream* CTestSource::AddStream(LPCWSTR name, const std::vector<CMediaType>& types,
                                          std::vector<STestSample> samples)
{
    HRESULT hr = S_OK;
    // The pin adds itself to the filter's list and is deleted with the filter.
    return new CTestSourceStream(this, &hr, name, types, std::move(samples));
}

std::vector<STestSample> CTestSource::NumberedFrames(int count, LONG size, REFERENCE_TIME duration)
{
    std::vector<STestSample> frames;
    for (int i = 0; i < count; ++i)
    {
        STestSample frame;
        frame.data.resize(size_t(std::max<LONG>(size, 4)));
        for (size_t b = 0; b < frame.data.size(); ++b)
            frame.data[b] = BYTE((i + int(b)) & 0xFF);
        uint32_t number = uint32_t(i);
        std::memcpy(frame.data.data(), &number, 4);
        frame.start = i * duration;
        frame.stop = (i + 1) * duration;
        frames.push_back(std::move(frame));
    }
    return frames;
}

int CTestSource::FrameNumber(const BYTE* data, size_t size)
{
    if (!data || size < 4)
        return -1;
    uint32_t number;
    std::memcpy(&number, data, 4);
    return int(number);
}

CMediaType CTestSource::VideoType(LONG width, LONG height)
{
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    std::memset(info, 0, sizeof(*info));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = DWORD(width * height * 4);
    info->AvgTimePerFrame = 400000;
    type.SetSampleSize(info->bmiHeader.biSizeImage);
    return type;
}

CTestSourceStream::CTestSourceStream(CTestSource* filter, HRESULT* result, LPCWSTR name,
                                     const std::vector<CMediaType>& types, std::vector<STestSample> samples)
    : CSourceStream("test source pin", result, filter, name), mTypes(types), mSamples(std::move(samples))
{
}

STDMETHODIMP CTestSourceStream::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CSourceStream::NonDelegatingQueryInterface(iid, object);
}

std::vector<const BYTE*> CTestSourceStream::FilledBuffers()
{
    CAutoLock lock(&mStreamLock);
    return mFilled;
}

int CTestSourceStream::SamplesDelivered()
{
    CAutoLock lock(&mStreamLock);
    return mDelivered;
}

LONGLONG CTestSourceStream::Duration() const
{
    LONGLONG duration = 0;
    for (const STestSample& sample : mSamples)
        if (sample.timed)
            duration = std::max(duration, sample.stopValid ? sample.stop : sample.start);
    return duration;
}

size_t CTestSourceStream::IndexAt(LONGLONG position) const
{
    for (size_t i = 0; i < mSamples.size(); ++i)
        if (!mSamples[i].timed || mSamples[i].start >= position)
            return i;
    return mSamples.size();
}

HRESULT CTestSourceStream::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (size_t(position) >= mTypes.size())
        return VFW_S_NO_MORE_ITEMS;
    *type = mTypes[size_t(position)];
    return S_OK;
}

HRESULT CTestSourceStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    LONG largest = 1;
    for (const STestSample& sample : mSamples)
        largest = std::max(largest, LONG(sample.data.size()));
    request->cBuffers = std::max(request->cBuffers, mBufferCount);
    request->cbBuffer = std::max(request->cbBuffer, largest);
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < largest ? E_FAIL : S_OK;
}

HRESULT CTestSourceStream::OnThreadStartPlay()
{
    if (mStartDelay)
        Sleep(mStartDelay);
    LONGLONG start, stop;
    {
        CAutoLock lock(&mStreamLock);
        start = mStart;
        stop = mStop ? mStop : Duration();
        mNewSegment = true;
    }
    DeliverNewSegment(start, stop, 1.0);
    return S_OK;
}

HRESULT CTestSourceStream::FillBuffer(IMediaSample* sample)
{
    CAutoLock lock(&mStreamLock);
    if (mNext >= mSamples.size())
    {
        if (!mRepeat || mSamples.empty())
            return S_FALSE;
        // Round again from the first sample, times going on.
        mNext = 0;
        mRepeatOffset += Duration();
    }
    size_t index = mNext++;
    if (index == mFailIndex)
        return mFailResult;
    const STestSample& script = mSamples[index];
    if (mStop && script.timed && script.start >= mStop && !mRepeat)
        return S_FALSE;

    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    size_t bytes = std::min(script.data.size(), size_t(sample->GetSize()));
    if (bytes)
        std::memcpy(buffer, script.data.data(), bytes);
    sample->SetActualDataLength(LONG(bytes));
    if (script.timed)
    {
        REFERENCE_TIME start = script.start - mStart + mRepeatOffset;
        REFERENCE_TIME stop = script.stop - mStart + mRepeatOffset;
        sample->SetTime(&start, script.stopValid ? &stop : nullptr);
    }
    else
        sample->SetTime(nullptr, nullptr);
    sample->SetSyncPoint(script.syncPoint);
    sample->SetDiscontinuity(script.discontinuity || mNewSegment);
    sample->SetPreroll(script.preroll);
    if (script.typeChange)
        sample->SetMediaType(script.typeChange.get());
    mNewSegment = false;
    ++mDelivered;
    mFilled.push_back(buffer);
    return S_OK;
}

HRESULT CTestSourceStream::DeliverEndOfStream()
{
    // A stream told to end without it simply stops delivering.
    return mDeliverEndOfStream ? CSourceStream::DeliverEndOfStream() : S_OK;
}

STDMETHODIMP CTestSourceStream::Notify(IBaseFilter*, Quality)
{
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                    AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = Duration();
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    CAutoLock lock(&mStreamLock);
    *stop = mStop ? mStop : Duration();
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    CAutoLock lock(&mStreamLock);
    *current = mStart;
    return S_OK;
}

STDMETHODIMP CTestSourceStream::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                             DWORD stopFlags)
{
    DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
    DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentHow && !current) || (stopHow && !stop))
        return E_POINTER;
    if (currentHow == AM_SEEKING_RelativePositioning || currentHow == AM_SEEKING_IncrementalPositioning ||
        stopHow == AM_SEEKING_RelativePositioning || stopHow == AM_SEEKING_IncrementalPositioning)
        return E_NOTIMPL;

    CAutoLock seek(&mSeekLock);
    if (stopHow == AM_SEEKING_AbsolutePositioning)
    {
        CAutoLock lock(&mStreamLock);
        mStop = *stop;
    }
    if (currentHow != AM_SEEKING_AbsolutePositioning)
        return S_OK;

    // While streaming: flush downstream, stop the thread, move, end the flush and start again; the thread
    // begins the new segment.
    bool streaming = ThreadExists();
    if (streaming)
    {
        DeliverBeginFlush();
        Stop();
    }
    {
        CAutoLock lock(&mStreamLock);
        mStart = std::clamp<LONGLONG>(*current, 0, Duration());
        mNext = IndexAt(mStart);
        mRepeatOffset = 0;
    }
    if (streaming)
    {
        DeliverEndFlush();
        Pause();
    }
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    GetCurrentPosition(current);
    return GetStopPosition(stop);
}

STDMETHODIMP CTestSourceStream::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    *latest = Duration();
    return S_OK;
}

STDMETHODIMP CTestSourceStream::SetRate(double rate)
{
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CTestSourceStream::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
