#include "dshow/capture/DeviceSource.h"

#include "dshow/base/WideText.h"
#include "dshow/capture/MixerLines.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/Guids.h"
#include "dshow/writers/Buffers.h"

extern "C"
{
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <new>

namespace
{
const LONG kAudioBuffer = 1 << 16;

int Interrupted(void* opaque)
{
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}
} // namespace

// --- Output pin ---

CDeviceSourceStream::CDeviceSourceStream(CDeviceSource* filter, HRESULT* result)
    : CSourceStream("capture pin", result, filter, u"Capture"), mCapture(filter)
{
}

HRESULT CDeviceSourceStream::GetMediaType(CMediaType* type)
{
    *type = mCapture->mType;
    return S_OK;
}

HRESULT CDeviceSourceStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return SetBuffers(allocator, request, 4, mCapture->mBufferSize);
}

HRESULT CDeviceSourceStream::OnThreadStartPlay()
{
    mFirst = -1;
    mCapture->mStopping = false;
    return S_OK;
}

HRESULT CDeviceSourceStream::Inactive()
{
    // A read waiting for the device gives up.
    mCapture->mStopping = true;
    return CSourceStream::Inactive();
}

HRESULT CDeviceSourceStream::FillBuffer(IMediaSample* sample)
{
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return E_OUTOFMEMORY;
    int read = 0;
    while ((read = av_read_frame(mCapture->mDevice, packet)) >= 0 &&
           packet->stream_index != mCapture->mStream)
        av_packet_unref(packet);
    if (read < 0)
    {
        av_packet_free(&packet);
        return mCapture->mStopping ? S_FALSE : E_FAIL;
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = std::min<LONG>(packet->size, sample->GetSize());
    std::copy(packet->data, packet->data + length, data);
    sample->SetActualDataLength(length);
    // Times from the device's clock, counted from the run's first packet.
    const AVRational base = mCapture->mDevice->streams[mCapture->mStream]->time_base;
    if (packet->pts != AV_NOPTS_VALUE)
    {
        if (mFirst < 0)
            mFirst = packet->pts;
        REFERENCE_TIME start = av_rescale_q(packet->pts - mFirst, base, AVRational{1, int(UNITS)});
        REFERENCE_TIME stop = start + std::max<REFERENCE_TIME>(
                                          av_rescale_q(packet->duration, base, AVRational{1, int(UNITS)}), 1);
        sample->SetTime(&start, &stop);
    }
    sample->SetSyncPoint(TRUE);
    av_packet_free(&packet);
    return S_OK;
}

// --- Input lines ---

CInputLinePin::CInputLinePin(CDeviceSource* filter, CCritSec* lock, HRESULT* result,
                             const std::u16string& name, std::shared_ptr<CMixerLines> mixer, int line)
    : CBasePin("input line", filter, lock, result, name.c_str(), PINDIR_INPUT), mMixer(std::move(mixer)),
      mLine(line)
{
}

STDMETHODIMP CInputLinePin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IAMAudioInputMixer)
        return GetInterface(static_cast<IAMAudioInputMixer*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CInputLinePin::put_Enable(BOOL enable)
{
    return mMixer->SetEnable(mLine, enable != FALSE);
}

STDMETHODIMP CInputLinePin::get_Enable(BOOL* enable)
{
    if (!enable)
        return E_POINTER;
    bool on = false;
    HRESULT hr = mMixer->GetEnable(mLine, &on);
    *enable = on;
    return hr;
}

STDMETHODIMP CInputLinePin::put_MixLevel(double level)
{
    return mMixer->SetLevel(mLine, level);
}

STDMETHODIMP CInputLinePin::get_MixLevel(double* level)
{
    if (!level)
        return E_POINTER;
    return mMixer->GetLevel(mLine, level);
}

// --- Filter ---

CDeviceSource::CDeviceSource(HRESULT* result) : CSource("capture device", nullptr, GUID_NULL, result) {}

CDeviceSource* CDeviceSource::Create(const char* format, const std::string& url, const std::string& card,
                                     HRESULT* result)
{
    HRESULT hr = S_OK;
    auto* filter = new (std::nothrow) CDeviceSource(&hr);
    if (!filter)
    {
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    if (SUCCEEDED(hr))
        hr = filter->OpenDevice(format, url);
    if (SUCCEEDED(hr))
    {
        // The pin adds itself to the filter.
        auto* pin = new (std::nothrow) CDeviceSourceStream(filter, &hr);
        if (!pin)
            hr = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr) && !card.empty())
    {
        filter->mMixer = std::make_shared<CMixerLines>(card);
        const std::vector<std::string>& names = filter->mMixer->Names();
        for (size_t i = 0; i < names.size() && SUCCEEDED(hr); ++i)
            filter->mLines.push_back(new CInputLinePin(filter, &filter->m_cStateLock, &hr,
                                                       dshowbase::Widen(names[i].c_str()), filter->mMixer,
                                                       int(i)));
    }
    if (FAILED(hr))
    {
        delete filter;
        *result = hr;
        return nullptr;
    }
    *result = S_OK;
    return filter;
}

CDeviceSource::~CDeviceSource()
{
    for (CInputLinePin* line : mLines)
        delete line;
    if (mDevice)
        avformat_close_input(&mDevice);
}

HRESULT CDeviceSource::OpenDevice(const char* format, const std::string& url)
{
    avdevice_register_all();
    const AVInputFormat* input = av_find_input_format(format);
    if (!input)
        return VFW_E_NO_CAPTURE_HARDWARE;
    mDevice = avformat_alloc_context();
    if (!mDevice)
        return E_OUTOFMEMORY;
    mDevice->interrupt_callback = {Interrupted, &mStopping};
    if (avformat_open_input(&mDevice, url.c_str(), input, nullptr) < 0)
        return VFW_E_NO_CAPTURE_HARDWARE; // the context is freed on failure
    if (avformat_find_stream_info(mDevice, nullptr) < 0)
        return VFW_E_NO_CAPTURE_HARDWARE;
    mStream = av_find_best_stream(mDevice, AVMEDIA_TYPE_UNKNOWN, -1, -1, nullptr, 0);
    if (mStream < 0)
        mStream = 0;
    if (mDevice->nb_streams == 0)
        return VFW_E_NO_CAPTURE_HARDWARE;
    AVStream* stream = mDevice->streams[mStream];
    if (!UMediaFormats::FromCodecParameters(stream->codecpar, stream->avg_frame_rate, &mType))
        return VFW_E_INVALIDMEDIATYPE;
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO)
    {
        const int size = av_image_get_buffer_size(AVPixelFormat(parameters->format), parameters->width,
                                                  parameters->height, 1);
        mBufferSize = std::max<LONG>(size > 0 ? size : 0, parameters->width * parameters->height * 4);
    }
    else
    {
        mBufferSize = kAudioBuffer;
    }
    return mBufferSize > 0 ? S_OK : VFW_E_INVALIDMEDIATYPE;
}

int CDeviceSource::GetPinCount()
{
    return CSource::GetPinCount() + int(mLines.size());
}

CBasePin* CDeviceSource::GetPin(int index)
{
    const int streams = CSource::GetPinCount();
    if (index < streams)
        return CSource::GetPin(index);
    index -= streams;
    return index >= 0 && size_t(index) < mLines.size() ? mLines[size_t(index)] : nullptr;
}
