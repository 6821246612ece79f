#include "dshow/filters/Splitter.h"

#include "com/TaskMemory.h"
#include "dshow/base/Allocator.h"
#include "dshow/base/Seeking.h"
#include "dshow/base/WideText.h"
#include "dshow/filters/MediaFormats.h"

extern "C"
{
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <new>
#include <string>

namespace
{
// The demuxer reads on while some stream has fewer packets waiting than this.
const size_t kQueueDepth = 48;
// Beyond this many bytes waiting in all queues it waits anyway.
const size_t kQueueBytes = 96u << 20;

// A sample lending one packet's memory; the packet goes when the sample comes back.
class CPacketSample : public CMediaSample
{
public:
    CPacketSample(CBaseAllocator* allocator, HRESULT* result)
        : CMediaSample("packet sample", allocator, result, nullptr, 0)
    {
    }
    ~CPacketSample() override { av_packet_free(&mPacket); }

    void Hand() { m_cRef.store(1, std::memory_order_relaxed); }
    void Attach(AVPacket* packet)
    {
        mPacket = packet;
        SetPointer(packet->data, packet->size);
        m_lActual = packet->size;
    }
    void Detach()
    {
        av_packet_free(&mPacket);
        SetPointer(nullptr, 0);
        m_lActual = 0;
    }

private:
    AVPacket* mPacket = nullptr;
};

// Samples made as they are asked for: the queues bound how many are out, not the allocator.
class CPacketAllocator : public CBaseAllocator
{
public:
    CPacketAllocator(HRESULT* result) : CBaseAllocator("packet allocator", nullptr, result) {}
    ~CPacketAllocator() override
    {
        Decommit();
        CAutoLock lock(&m_Lock);
        Free();
    }

    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) override
    {
        if (!sample)
            return E_POINTER;
        *sample = nullptr;
        CPacketSample* taken = nullptr;
        {
            CAutoLock lock(&m_Lock);
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            if (m_lFree.empty())
            {
                HRESULT hr = S_OK;
                taken = new (std::nothrow) CPacketSample(this, &hr);
                if (!taken)
                    return E_OUTOFMEMORY;
                ++m_lAllocated;
            }
            else
            {
                taken = static_cast<CPacketSample*>(m_lFree.back());
                m_lFree.pop_back();
            }
            taken->Hand();
        }
        AddRef();
        *sample = taken;
        return NOERROR;
    }

    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override
    {
        if (!sample)
            return E_POINTER;
        static_cast<CPacketSample*>(sample)->Detach();
        return CBaseAllocator::ReleaseBuffer(sample);
    }

protected:
    HRESULT Alloc() override { return CBaseAllocator::Alloc(); }
    void Free() override
    {
        for (CMediaSample* sample : m_lFree)
            delete sample;
        m_lAllocated -= LONG(m_lFree.size());
        m_lFree.clear();
    }
};

std::u16string PinName(EPinNames names, const AVStream* stream, int sameKindBefore)
{
    char text[32];
    if (names == EPinNames::Numbered)
        std::snprintf(text, sizeof(text), "Stream %02d", stream->index);
    else
    {
        const char* kind = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? "Video" : "Audio";
        if (sameKindBefore == 0)
            std::snprintf(text, sizeof(text), "%s", kind);
        else
            std::snprintf(text, sizeof(text), "%s %d", kind, sameKindBefore + 1);
    }
    return dshowbase::Widen(text);
}
} // namespace

// Output pins.

CDemuxOutputPin::CDemuxOutputPin(CDemuxFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name,
                                 int stream, const CMediaType& type)
    : CBaseOutputPin("demux output pin", filter, lock, result, name), mFilter(filter), mStream(stream),
      mType(type)
{
    const AVStream* found = filter->mDemuxer.Stream(stream);
    mTimeBase = found ? found->time_base : AVRational{1, 1};
    if (type.majortype == MEDIATYPE_Video)
        mFrameDuration = UMediaFormats::FrameDurationOf(type);
}

CDemuxOutputPin::~CDemuxOutputPin()
{
    for (AVPacket* packet : mQueue)
        av_packet_free(&packet);
}

STDMETHODIMP CDemuxOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CDemuxOutputPin::CheckMediaType(const CMediaType* type)
{
    return *type == mType ? S_OK : S_FALSE;
}

HRESULT CDemuxOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = mType;
    return S_OK;
}

HRESULT CDemuxOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    *allocator = nullptr;
    HRESULT hr = S_OK;
    auto* packets = new (std::nothrow) CPacketAllocator(&hr);
    if (!packets)
        return E_OUTOFMEMORY;
    packets->NonDelegatingAddRef();
    ALLOCATOR_PROPERTIES request = {};
    hr = DecideBufferSize(packets, &request);
    if (SUCCEEDED(hr))
        hr = pin->NotifyAllocator(packets, TRUE);
    if (FAILED(hr))
    {
        packets->NonDelegatingRelease();
        return hr;
    }
    *allocator = packets;
    return S_OK;
}

HRESULT CDemuxOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // The count and size only tell downstream what to expect; the packets decide.
    request->cBuffers = LONG(kQueueDepth);
    request->cbBuffer = 1 << 20;
    request->cbAlign = 1;
    request->cbPrefix = 0;
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(request, &actual);
}

HRESULT CDemuxOutputPin::DeliverPacket(AVPacket* packet)
{
    IMediaSample* sample = nullptr;
    HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
    {
        av_packet_free(&packet);
        return hr;
    }
    static_cast<CPacketSample*>(sample)->Attach(packet);

    const REFERENCE_TIME segment = mFilter->mStart;
    REFERENCE_TIME start = 0;
    const bool timed = mFilter->mDemuxer.ToTime(packet->pts, mTimeBase, &start);
    if (timed)
    {
        start -= segment;
        REFERENCE_TIME duration = mFilter->mDemuxer.ToDuration(packet->duration, mTimeBase);
        if (duration <= 0)
            duration = mFrameDuration;
        REFERENCE_TIME stop = start + duration;
        sample->SetTime(&start, duration > 0 ? &stop : nullptr);
    }
    sample->SetSyncPoint((packet->flags & AV_PKT_FLAG_KEY) != 0);
    sample->SetDiscontinuity(mDiscontinuity);
    mDiscontinuity = false;
    size_t trimSize = 0;
    if (const uint8_t* trim = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &trimSize);
        trim && trimSize >= 8)
    {
        // The encoder's priming and padding, for the decoder to drop.
        IMediaSample2* sample2 = nullptr;
        if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&sample2))))
        {
            AM_SAMPLE2_PROPERTIES props;
            sample2->GetProperties(offsetof(AM_SAMPLE2_PROPERTIES, dwSampleFlags),
                                   reinterpret_cast<BYTE*>(&props));
            props.dwTypeSpecificFlags = MakeAudioTrimFlags(AV_RL32(trim), AV_RL32(trim + 4));
            sample2->SetProperties(offsetof(AM_SAMPLE2_PROPERTIES, dwSampleFlags),
                                   reinterpret_cast<BYTE*>(&props));
            sample2->Release();
        }
    }

    const REFERENCE_TIME stopAt = mFilter->mStop;
    if (timed && stopAt > 0 && start + segment >= stopAt)
    {
        sample->Release();
        return S_FALSE;
    }
    hr = Deliver(sample);
    sample->Release();
    return hr;
}

void CDemuxOutputPin::Deliverer()
{
    std::unique_lock<std::mutex> lock(mFilter->mQueueLock);
    for (;;)
    {
        mFilter->mQueueChanged.wait(lock, [this] { return mFilter->mAbort || !mQueue.empty() || mEnded; });
        if (mFilter->mAbort)
            return;
        if (mQueue.empty())
        {
            // Nothing more comes: the stream ends here, behind its last sample.
            mActive = false;
            mFilter->mQueueChanged.notify_all();
            lock.unlock();
            DeliverEndOfStream();
            return;
        }
        AVPacket* packet = mQueue.front();
        mQueue.pop_front();
        mQueuedBytes -= size_t(packet->size);
        mFilter->mQueuedBytes -= size_t(packet->size);
        mFilter->mQueueChanged.notify_all();
        lock.unlock();
        const HRESULT hr = DeliverPacket(packet);
        lock.lock();
        if (hr != S_OK)
        {
            // Past the stop position, or downstream refused (it stopped, flushes or failed): this pin
            // takes nothing more in this run, so the demuxer does not wait for it.
            mActive = false;
            for (AVPacket* left : mQueue)
            {
                mFilter->mQueuedBytes -= size_t(left->size);
                av_packet_free(&left);
            }
            mQueue.clear();
            mQueuedBytes = 0;
            mFilter->mQueueChanged.notify_all();
            const bool atStop = hr == S_FALSE && !mFilter->mAbort;
            lock.unlock();
            if (atStop)
                DeliverEndOfStream();
            return;
        }
    }
}

STDMETHODIMP CDemuxOutputPin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                    AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = mFilter->Duration();
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    *stop = mFilter->StopPosition();
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    *current = mFilter->StartPosition();
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags)
{
    return mFilter->SetPositions(this, current, currentFlags, stop, stopFlags);
}

STDMETHODIMP CDemuxOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    *current = mFilter->StartPosition();
    *stop = mFilter->StopPosition();
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    *latest = mFilter->Duration();
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::SetRate(double rate)
{
    return rate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CDemuxOutputPin::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CDemuxOutputPin::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

// The filter.

CDemuxFilter::CDemuxFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("demux filter", outer, &mLock, *config.clsid, result), mConfig(config)
{
}

CDemuxFilter::~CDemuxFilter()
{
    if (m_State != State_Stopped)
        CDemuxFilter::Stop();
    CloseContainer();
    for (CDemuxOutputPin* pin : mRetired)
        delete pin;
}

int CDemuxFilter::GetPinCount()
{
    CAutoLock lock(&mLock);
    return int(mOutputs.size()) + (InputPin() ? 1 : 0);
}

CBasePin* CDemuxFilter::GetPin(int index)
{
    CAutoLock lock(&mLock);
    if (CBasePin* input = InputPin())
    {
        if (index == 0)
            return input;
        --index;
    }
    return index >= 0 && index < int(mOutputs.size()) ? mOutputs[size_t(index)] : nullptr;
}

HRESULT CDemuxFilter::OpenContainer(CByteReader* reader)
{
    CAutoLock lock(&mLock);
    CloseContainer();
    HRESULT hr = mDemuxer.Open(reader, mConfig.formats);
    if (FAILED(hr))
        return hr;
    int videos = 0, audios = 0;
    mByStream.assign(size_t(mDemuxer.StreamCount()), nullptr);
    for (int i = 0; i < mDemuxer.StreamCount(); ++i)
    {
        const AVStream* stream = mDemuxer.Stream(i);
        const AVMediaType kind = stream->codecpar->codec_type;
        if ((kind != AVMEDIA_TYPE_VIDEO && kind != AVMEDIA_TYPE_AUDIO) ||
            (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        CMediaType type;
        if (!UMediaFormats::FromCodecParameters(stream->codecpar, rate, &type))
            continue;
        int& before = kind == AVMEDIA_TYPE_VIDEO ? videos : audios;
        const std::u16string name = PinName(mConfig.pinNames, stream, before++);
        HRESULT pinResult = S_OK;
        auto* pin = new (std::nothrow) CDemuxOutputPin(this, &mLock, &pinResult, name.c_str(), i, type);
        if (!pin || FAILED(pinResult))
        {
            delete pin;
            continue;
        }
        mOutputs.push_back(pin);
        mByStream[size_t(i)] = pin;
    }
    if (mOutputs.empty())
    {
        mDemuxer.Close();
        return VFW_E_UNSUPPORTED_STREAM;
    }
    mStart = 0;
    mStop = 0;
    IncrementPinVersion();
    return S_OK;
}

void CDemuxFilter::CloseContainer()
{
    CAutoLock lock(&mLock);
    for (CDemuxOutputPin* pin : mOutputs)
    {
        if (IPin* peer = pin->GetConnected())
        {
            peer->AddRef();
            peer->Disconnect();
            peer->Release();
            pin->DisconnectInternal();
        }
        mRetired.push_back(pin);
    }
    if (!mOutputs.empty())
        IncrementPinVersion();
    mOutputs.clear();
    mByStream.clear();
    mDemuxer.Close();
}

STDMETHODIMP CDemuxFilter::Pause()
{
    CAutoLock lock(&mLock);
    const bool starting = m_State == State_Stopped;
    HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr) && starting)
    {
        CAutoLock seek(&mSeekLock);
        StartStreaming();
    }
    return hr;
}

STDMETHODIMP CDemuxFilter::Stop()
{
    CAutoLock lock(&mLock);
    if (m_State == State_Stopped)
        return S_OK;
    // The allocators are decommitted first, which frees a thread waiting for a sample.
    HRESULT hr = CBaseFilter::Stop();
    CAutoLock seek(&mSeekLock);
    StopStreaming();
    return hr;
}

void CDemuxFilter::StartStreaming()
{
    if (!mDemuxer.IsOpen() || mStreaming)
        return;
    if (mDemuxer.HasRead() || mStart > 0)
        mDemuxer.Seek(mStart);
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mAbort = false;
        mQueuedBytes = 0;
        for (CDemuxOutputPin* pin : mOutputs)
        {
            pin->mActive = pin->IsConnected() != FALSE;
            pin->mEnded = false;
            pin->mDiscontinuity = true;
            pin->mQueuedBytes = 0;
        }
    }
    for (CDemuxOutputPin* pin : mOutputs)
    {
        if (!pin->IsConnected())
            continue;
        pin->DeliverNewSegment(mStart, mStop > 0 ? mStop : MAX_REFERENCE_TIME, 1.0);
        pin->mThread = std::thread([pin] { pin->Deliverer(); });
    }
    mDemuxThread = std::thread([this] { Demuxer(); });
    mStreaming = true;
}

void CDemuxFilter::StopStreaming()
{
    if (!mStreaming)
        return;
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mAbort = true;
    }
    mQueueChanged.notify_all();
    if (mDemuxThread.joinable())
        mDemuxThread.join();
    for (CDemuxOutputPin* pin : mOutputs)
    {
        if (pin->mThread.joinable())
            pin->mThread.join();
        for (AVPacket* packet : pin->mQueue)
            av_packet_free(&packet);
        pin->mQueue.clear();
        pin->mQueuedBytes = 0;
        pin->mActive = false;
    }
    mQueuedBytes = 0;
    mStreaming = false;
}

bool CDemuxFilter::MayRead() const
{
    if (mQueuedBytes >= kQueueBytes)
        return false;
    bool anyActive = false;
    for (const CDemuxOutputPin* pin : mOutputs)
    {
        if (!pin->mActive || pin->mEnded)
            continue;
        anyActive = true;
        if (pin->mQueue.size() < kQueueDepth)
            return true;
    }
    return !anyActive;
}

void CDemuxFilter::Demuxer()
{
    AVPacket* packet = av_packet_alloc();
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(mQueueLock);
            mQueueChanged.wait(lock, [this] { return mAbort || MayRead(); });
            if (mAbort)
                break;
            // Nobody takes packets any more (every pin ended early or was refused).
            if (std::none_of(mOutputs.begin(), mOutputs.end(),
                             [](const CDemuxOutputPin* pin) { return pin->mActive && !pin->mEnded; }))
                break;
        }
        if (!packet)
            break;
        const int result = mDemuxer.Read(packet);
        if (result < 0)
        {
            // The end, or bytes that cannot be read on (a truncated or damaged file): every stream ends.
            std::lock_guard<std::mutex> guard(mQueueLock);
            for (CDemuxOutputPin* pin : mOutputs)
                pin->mEnded = true;
            mQueueChanged.notify_all();
            break;
        }
        CDemuxOutputPin* pin = packet->stream_index >= 0 && size_t(packet->stream_index) < mByStream.size()
                                   ? mByStream[size_t(packet->stream_index)]
                                   : nullptr;
        std::lock_guard<std::mutex> guard(mQueueLock);
        if (!pin || !pin->mActive || packet->size <= 0)
        {
            av_packet_unref(packet);
            continue;
        }
        pin->mQueue.push_back(packet);
        pin->mQueuedBytes += size_t(packet->size);
        mQueuedBytes += size_t(packet->size);
        mQueueChanged.notify_all();
        packet = av_packet_alloc();
    }
    av_packet_free(&packet);
}

CDemuxOutputPin* CDemuxFilter::SeekingPin()
{
    for (CDemuxOutputPin* pin : mOutputs)
        if (pin->IsConnected())
            return pin;
    return mOutputs.empty() ? nullptr : mOutputs.front();
}

HRESULT CDemuxFilter::SetPositions(CDemuxOutputPin* pin, LONGLONG* current, DWORD currentFlags,
                                   LONGLONG* stop, DWORD stopFlags)
{
    const DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentHow != AM_SEEKING_NoPositioning && !current) ||
        (stopHow != AM_SEEKING_NoPositioning && !stop))
        return E_POINTER;
    if (currentHow == AM_SEEKING_IncrementalPositioning || stopHow == AM_SEEKING_IncrementalPositioning)
        return E_INVALIDARG;
    CAutoLock lock(&mLock);
    // Every renderer passes the graph's seek up to its own pin; one seek of the file serves them all.
    if (pin != SeekingPin())
        return S_OK;
    CAutoLock seek(&mSeekLock);
    const REFERENCE_TIME duration = mDemuxer.Duration();
    REFERENCE_TIME start = mStart, end = mStop;
    if (currentHow == AM_SEEKING_AbsolutePositioning)
        start = *current;
    else if (currentHow == AM_SEEKING_RelativePositioning)
        start += *current;
    if (stopHow == AM_SEEKING_AbsolutePositioning)
        end = *stop;
    else if (stopHow == AM_SEEKING_RelativePositioning)
        end = (end > 0 ? end : duration) + *stop;
    start = std::max<REFERENCE_TIME>(start, 0);
    if (duration > 0)
        start = std::min(start, duration);
    if (end >= duration && duration > 0)
        end = 0;

    const bool moving = currentHow != AM_SEEKING_NoPositioning;
    if (moving && mStreaming)
    {
        // Downstream lets go of what it holds, so the threads can be stopped; then a new segment.
        for (CDemuxOutputPin* output : mOutputs)
            if (output->IsConnected())
                output->DeliverBeginFlush();
        StopStreaming();
        mStart = start;
        mStop = end;
        for (CDemuxOutputPin* output : mOutputs)
            if (output->IsConnected())
                output->DeliverEndFlush();
        StartStreaming();
    }
    else
    {
        mStart = start;
        mStop = end;
    }
    if (currentFlags & AM_SEEKING_ReturnTime)
        *current = start;
    if ((stopFlags & AM_SEEKING_ReturnTime) && stop)
        *stop = end > 0 ? end : duration;
    return S_OK;
}

REFERENCE_TIME CDemuxFilter::Duration()
{
    CAutoLock lock(&mLock);
    return mDemuxer.Duration();
}

REFERENCE_TIME CDemuxFilter::StopPosition()
{
    CAutoLock lock(&mLock);
    return mStop > 0 ? mStop : mDemuxer.Duration();
}

REFERENCE_TIME CDemuxFilter::StartPosition()
{
    CAutoLock lock(&mLock);
    return mStart;
}

// The splitter: bytes through the upstream IAsyncReader.

class CSplitterInputPin::CReaderBytes : public CByteReader
{
public:
    explicit CReaderBytes(IAsyncReader* reader) : mReader(reader) { mReader->AddRef(); }
    ~CReaderBytes() override { mReader->Release(); }

    LONGLONG Size() override
    {
        LONGLONG total = 0, available = 0;
        return SUCCEEDED(mReader->Length(&total, &available)) ? total : -1;
    }
    LONG Read(LONGLONG position, LONG length, BYTE* buffer) override
    {
        const LONGLONG size = Size();
        if (size >= 0)
            length = LONG(std::clamp<LONGLONG>(size - position, 0, length));
        if (length == 0)
            return 0;
        const HRESULT hr = mReader->SyncRead(position, length, buffer);
        return hr == S_OK ? length : -1;
    }

private:
    IAsyncReader* mReader;
};

CSplitterInputPin::CSplitterInputPin(CSplitterFilter* filter, CCritSec* lock, HRESULT* result)
    : CBasePin("splitter input pin", filter, lock, result, u"Input", PINDIR_INPUT), mSplitter(filter)
{
}

CSplitterInputPin::~CSplitterInputPin() = default;

HRESULT CSplitterInputPin::CheckConnect(IPin* pin)
{
    HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    IAsyncReader* reader = nullptr;
    hr = pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader));
    if (FAILED(hr))
        return VFW_E_NO_TRANSPORT;
    reader->Release();
    return S_OK;
}

HRESULT CSplitterInputPin::CheckMediaType(const CMediaType* type)
{
    // Which container the bytes hold is found when they are opened.
    return *type->Type() == MEDIATYPE_Stream ? S_OK : S_FALSE;
}

HRESULT CSplitterInputPin::CompleteConnect(IPin* receivePin)
{
    IAsyncReader* reader = nullptr;
    HRESULT hr = receivePin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader));
    if (FAILED(hr))
        return VFW_E_NO_TRANSPORT;
    mBytes = std::make_unique<CReaderBytes>(reader);
    reader->Release();
    hr = mSplitter->OpenContainer(mBytes.get());
    if (FAILED(hr))
    {
        mBytes.reset();
        return hr;
    }
    return CBasePin::CompleteConnect(receivePin);
}

HRESULT CSplitterInputPin::BreakConnect()
{
    mSplitter->CloseContainer();
    mBytes.reset();
    return CBasePin::BreakConnect();
}

CUnknown* CSplitterFilter::Create(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CSplitterFilter(config, outer, result);
    if (!filter)
    {
        if (result)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }
    if (!filter->mInput && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CSplitterFilter::CSplitterFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result)
    : CDemuxFilter(config, outer, result)
{
    HRESULT hr = S_OK;
    mInput = new (std::nothrow) CSplitterInputPin(this, &mLock, &hr);
}

CSplitterFilter::~CSplitterFilter()
{
    if (m_State != State_Stopped)
        CDemuxFilter::Stop();
    CloseContainer();
    delete mInput;
}

// The reader: bytes of a file it opens itself.

CUnknown* CFileReaderFilter::Create(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CFileReaderFilter(config, outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CFileReaderFilter::CFileReaderFilter(const SContainerConfig& config, LPUNKNOWN outer, HRESULT* result)
    : CDemuxFilter(config, outer, result)
{
}

CFileReaderFilter::~CFileReaderFilter()
{
    if (m_State != State_Stopped)
        CDemuxFilter::Stop();
    CloseContainer();
}

STDMETHODIMP CFileReaderFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), object);
    return CDemuxFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CFileReaderFilter::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE*)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(&mLock);
    if (mFile.IsOpen())
        return E_UNEXPECTED;
    HRESULT hr = mFile.Open(dshowbase::Narrow(fileName).c_str());
    if (FAILED(hr))
        return hr;
    hr = OpenContainer(&mFile);
    if (FAILED(hr))
    {
        mFile.Close();
        return hr;
    }
    mFileName = fileName;
    return S_OK;
}

STDMETHODIMP CFileReaderFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    CMediaType stream(&MEDIATYPE_Stream);
    stream.SetSubtype(&MEDIASUBTYPE_Asf);
    CAutoLock lock(&mLock);
    return AnswerCurrentFile(mFile, mFileName, stream, fileName, type);
}
