#include "dshow/filters/Decoder.h"

#include "dshow/filters/MediaFormats.h"
#include "dshow/filters/SystemFilters.h"

extern "C"
{
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
const AVRational kUnits = {1, int(UNITS)};

// Decoded pictures waiting for the delivery thread.
const size_t kPicturesAhead = 3;

// The PCM formats the ACM wrapper lists before anything is connected to it, as the ACM layer's own.
const DWORD kPcmRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
const WORD kPcmChannels[] = {2, 1};
const WORD kPcmBits[] = {16, 8};
const int kPcmGrid = int(std::size(kPcmRates) * std::size(kPcmChannels) * std::size(kPcmBits));

// Codecs whose pictures are RGB to begin with.
bool DecodesToRgb(AVCodecID codec)
{
    switch (codec)
    {
        case AV_CODEC_ID_MSVIDEO1:
        case AV_CODEC_ID_MSRLE:
        case AV_CODEC_ID_CINEPAK:
        case AV_CODEC_ID_TSCC:
        case AV_CODEC_ID_RAWVIDEO:
            return true;
        default:
            return false;
    }
}

// The order in which a decoder of the codec offers the usual output formats: the one its pictures turn
// into most cheaply first.
std::vector<const SVideoFormat*> OutputOrder(AVCodecID codec)
{
    std::vector<const SVideoFormat*> order(
        UMediaFormats::kDecoderOutputs, UMediaFormats::kDecoderOutputs + UMediaFormats::kDecoderOutputCount);
    auto first = [&](const GUID& subtype)
    {
        auto found = std::find_if(order.begin(), order.end(),
                                  [&](const SVideoFormat* format) { return *format->subtype == subtype; });
        if (found != order.end())
            std::rotate(order.begin(), found, found + 1);
    };
    if (DecodesToRgb(codec))
    {
        first(MEDIASUBTYPE_RGB565);
        first(MEDIASUBTYPE_RGB32);
        first(MEDIASUBTYPE_RGB24);
    }
    else if (codec == AV_CODEC_ID_MJPEG)
    {
        // JPEG's colours use the whole range of values: into RGB at once, not through studio-range YUV.
        first(MEDIASUBTYPE_RGB24);
        first(MEDIASUBTYPE_RGB32);
    }
    else if (codec != AV_CODEC_ID_DVVIDEO)
        first(MEDIASUBTYPE_YV12);
    return order;
}

DWORD InterlaceFlags(const AVCodecParameters* parameters)
{
    switch (parameters->field_order)
    {
        case AV_FIELD_TT:
        case AV_FIELD_TB:
            return AMINTERLACE_IsInterlaced | AMINTERLACE_Field1First;
        case AV_FIELD_BB:
        case AV_FIELD_BT:
            return AMINTERLACE_IsInterlaced;
        default:
            return 0;
    }
}

bool NonSquare(AVRational sampleAspect)
{
    return sampleAspect.num > 0 && sampleAspect.den > 0 && sampleAspect.num != sampleAspect.den;
}
} // namespace

// The output pin answers its types before the input is connected too (the ACM wrapper's list).
class CDecoderOutputPin : public CTransformOutputPin
{
public:
    CDecoderOutputPin(const char* objectName, CDecoderFilter* filter, HRESULT* result, LPCWSTR name)
        : CTransformOutputPin(objectName, filter, result, name), mDecoder(filter)
    {
    }

    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (!mDecoder->InputPin()->IsConnected())
            return mDecoder->GetUnconnectedType(position, type);
        return CTransformOutputPin::GetMediaType(position, type);
    }

private:
    CDecoderFilter* mDecoder;
};

CUnknown* CDecoderFilter::Create(const SDecoderRole* role, LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CDecoderFilter(role, outer, result, u"XForm In", u"XForm Out");
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CDecoderFilter::CDecoderFilter(const SDecoderRole* role, LPUNKNOWN outer, HRESULT* result,
                               const char16_t* inputName, const char16_t* outputName)
    : CTransformFilter("decoder", outer, role ? *role->clsid : CLSID_DMOWrapperFilter), mRole(role),
      mInputName(inputName), mOutputName(outputName)
{
    (void)result;
}

CDecoderFilter::~CDecoderFilter()
{
    StopStreaming();
    avcodec_parameters_free(&mParameters);
}

BOOL CDecoderFilter::CreatePins()
{
    return CreatePinPair<CTransformInputPin, CDecoderOutputPin>(this, mInputName, mOutputName);
}

bool CDecoderFilter::IsAvailable(const SDecoderRole& role)
{
    if (!role.codecs)
        return true;
    for (const AVCodecID* codec = role.codecs; *codec != AV_CODEC_ID_NONE; ++codec)
        if (avcodec_find_decoder(*codec))
            return true;
    return false;
}

bool CDecoderFilter::TakesCodec(AVCodecID codec) const
{
    if (!mRole || !avcodec_find_decoder(codec))
        return false;
    if (!mRole->codecs)
        return true;
    for (const AVCodecID* taken = mRole->codecs; *taken != AV_CODEC_ID_NONE; ++taken)
        if (*taken == codec)
            return true;
    return false;
}

HRESULT CDecoderFilter::CheckInputType(const CMediaType* type)
{
    if (!mRole || *type->Type() != (mRole->video ? MEDIATYPE_Video : MEDIATYPE_Audio))
        return VFW_E_TYPE_NOT_ACCEPTED;
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return E_OUTOFMEMORY;
    bool taken = UMediaFormats::ToCodecParameters(*type, parameters);
    // Uncompressed pictures need no decoder; only the ACM wrapper takes PCM, to convert it.
    if (taken && mRole->video)
        taken = parameters->codec_id != AV_CODEC_ID_RAWVIDEO;
    if (taken && !mRole->convertsPcm && UMediaFormats::PcmSampleFormatOf(*type) != AV_SAMPLE_FMT_NONE)
        taken = false;
    taken = taken && TakesCodec(parameters->codec_id);
    avcodec_parameters_free(&parameters);
    return taken ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDecoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type)
{
    if (direction != PINDIR_INPUT)
        return S_OK;
    avcodec_parameters_free(&mParameters);
    mParameters = avcodec_parameters_alloc();
    if (!mParameters)
        return E_OUTOFMEMORY;
    if (!UMediaFormats::ToCodecParameters(*type, mParameters))
    {
        avcodec_parameters_free(&mParameters);
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CDecoderFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
    {
        avcodec_parameters_free(&mParameters);
        // The output's type was made for the old input.
        if (m_pOutput && m_pOutput->IsConnected())
        {
            if (IPin* peer = m_pOutput->GetConnected())
            {
                peer->AddRef();
                peer->Disconnect();
                peer->Release();
            }
            m_pOutput->DisconnectInternal();
        }
    }
    return S_OK;
}

HRESULT CDecoderFilter::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!mParameters)
        return E_UNEXPECTED;
    return mRole->video ? VideoType(position, type) : AudioType(position, type);
}

HRESULT CDecoderFilter::VideoType(int position, CMediaType* type)
{
    const CMediaType& input = InputPin()->CurrentMediaType();
    const LONG width = mParameters->width, height = mParameters->height;
    const AVRational aspect =
        UMediaFormats::PictureAspect(int(width), int(height), mParameters->sample_aspect_ratio);
    const DWORD interlace = InterlaceFlags(mParameters);
    const bool both = NonSquare(mParameters->sample_aspect_ratio) || interlace != 0;
    const REFERENCE_TIME duration = UMediaFormats::FrameDurationOf(input);

    int index = 0;
    for (const SVideoFormat* format : OutputOrder(mParameters->codec_id))
    {
        if (width % format->widthAlign || height % format->heightAlign)
            continue;
        for (int info2 = both ? 1 : 0; info2 >= 0; --info2)
        {
            if (index++ == position)
                return UMediaFormats::MakeVideoType(*format, width, height, duration, aspect, interlace,
                                                    info2 == 1, type)
                           ? S_OK
                           : E_OUTOFMEMORY;
        }
    }
    return VFW_S_NO_MORE_ITEMS;
}

HRESULT CDecoderFilter::AudioType(int position, CMediaType* type)
{
    const DWORD rate = DWORD(mParameters->sample_rate);
    const WORD channels = WORD(mParameters->ch_layout.nb_channels);
    if (!mRole->convertsPcm)
    {
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        return UMediaFormats::MakePcmType(rate, channels, 16, type) ? S_OK : E_OUTOFMEMORY;
    }
    // The converter: the input's own format first (PCM keeps its sample size), then the grid of formats.
    if (position == 0)
    {
        const WORD bits =
            UMediaFormats::PcmSampleFormatOf(InputPin()->CurrentMediaType()) != AV_SAMPLE_FMT_NONE
                ? WORD(mParameters->bits_per_coded_sample)
                : 16;
        return UMediaFormats::MakePcmType(rate, channels, bits, type) ? S_OK : E_OUTOFMEMORY;
    }
    return GetUnconnectedType(position - 1, type);
}

HRESULT CDecoderFilter::GetUnconnectedType(int position, CMediaType* type)
{
    if (!mRole || !mRole->convertsPcm)
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position >= kPcmGrid)
        return VFW_S_NO_MORE_ITEMS;
    const int perRate = int(std::size(kPcmChannels) * std::size(kPcmBits));
    const DWORD rate = kPcmRates[position / perRate];
    const WORD channels = kPcmChannels[(position % perRate) / int(std::size(kPcmBits))];
    const WORD bits = kPcmBits[position % int(std::size(kPcmBits))];
    return UMediaFormats::MakePcmType(rate, channels, bits, type) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDecoderFilter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    if (!mRole || CheckInputType(in) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return E_OUTOFMEMORY;
    UMediaFormats::ToCodecParameters(*in, parameters);
    bool accepted = false;
    if (mRole->video)
    {
        const SVideoFormat* format = UMediaFormats::VideoFormatOf(*out);
        const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(*out);
        accepted = format && header &&
                   (out->formattype == FORMAT_VideoInfo || out->formattype == FORMAT_VideoInfo2) &&
                   std::find(UMediaFormats::kDecoderOutputs,
                             UMediaFormats::kDecoderOutputs + UMediaFormats::kDecoderOutputCount,
                             format) != UMediaFormats::kDecoderOutputs + UMediaFormats::kDecoderOutputCount &&
                   header->biWidth == parameters->width && std::abs(header->biHeight) == parameters->height &&
                   (format->rgb || header->biHeight > 0) && header->biBitCount == format->bits;
    }
    else
    {
        const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(*out);
        const AVSampleFormat pcm = UMediaFormats::PcmSampleFormatOf(*out);
        accepted = wave && pcm != AV_SAMPLE_FMT_NONE && wave->wFormatTag == WAVE_FORMAT_PCM;
        if (accepted && !mRole->convertsPcm)
            accepted = int(wave->nSamplesPerSec) == parameters->sample_rate &&
                       wave->nChannels == parameters->ch_layout.nb_channels && wave->wBitsPerSample == 16;
        if (accepted)
            accepted = wave->nSamplesPerSec >= 1000 && wave->nSamplesPerSec <= 384000 && wave->nChannels <= 8;
    }
    avcodec_parameters_free(&parameters);
    return accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    const CMediaType& out = m_pOutput->CurrentMediaType();
    if (mRole->video)
    {
        const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(out);
        const SVideoFormat* format = UMediaFormats::VideoFormatOf(out);
        if (!header || !format)
            return E_UNEXPECTED;
        request->cBuffers = 3;
        request->cbBuffer = UMediaFormats::PictureSize(*format, header->biWidth, header->biHeight);
    }
    else
    {
        const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(out);
        if (!wave)
            return E_UNEXPECTED;
        // A fifth of a second each, whole sample frames.
        const LONG block = std::max<LONG>(wave->nBlockAlign, 1);
        request->cBuffers = 4;
        request->cbBuffer =
            std::max<LONG>(LONG(wave->nAvgBytesPerSec / 5) / block * block, 4096 / block * block);
    }
    request->cbAlign = std::max<LONG>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CDecoderFilter::StartStreaming()
{
    StopStreaming();
    if (!mParameters)
        return E_UNEXPECTED;
    const AVCodec* codec = avcodec_find_decoder(mParameters->codec_id);
    if (!codec)
        return VFW_E_NO_DECOMPRESSOR;
    mContext = avcodec_alloc_context3(codec);
    mFrame = av_frame_alloc();
    if (!mContext || !mFrame || avcodec_parameters_to_context(mContext, mParameters) < 0)
    {
        StopStreaming();
        return E_OUTOFMEMORY;
    }
    mContext->pkt_timebase = kUnits;
    if (mRole->video)
    {
        mContext->thread_count = kFfmpegThreads ? 0 : 1;
        mContext->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (avcodec_open2(mContext, codec, nullptr) < 0)
    {
        StopStreaming();
        return VFW_E_NO_DECOMPRESSOR;
    }
    mFlushPending = false;
    ResetTiming();
    if (mRole->video)
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mQuit = false;
        mFlushing = false;
        mDeliveryResult = S_OK;
        mDeliverer = std::thread([this] { Deliverer(); });
    }
    return S_OK;
}

HRESULT CDecoderFilter::StopStreaming()
{
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mQuit = true;
        DropQueued();
        mQueueChanged.notify_all();
    }
    if (mDeliverer.joinable())
        mDeliverer.join();
    avcodec_free_context(&mContext);
    av_frame_free(&mFrame);
    swr_free(&mResampler);
    av_channel_layout_uninit(&mResamplerLayout);
    mResamplerRate = 0;
    mResamplerFormat = -1;
    return S_OK;
}

void CDecoderFilter::ResetTiming()
{
    mDiscontinuity = true;
    mNextPictureKnown = false;
    mAudioTimeKnown = false;
    mAudioSamples = 0;
    if (mResampler)
        swr_free(&mResampler);
    av_channel_layout_uninit(&mResamplerLayout);
    mResamplerRate = 0;
    mResamplerFormat = -1;
}

HRESULT CDecoderFilter::Receive(IMediaSample* sample)
{
    if (!mContext)
        return VFW_E_WRONG_STATE;
    if (mFlushPending.exchange(false))
    {
        avcodec_flush_buffers(mContext);
        ResetTiming();
    }
    const AM_SAMPLE2_PROPERTIES* props = m_pInput->SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(sample);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
    if (!data || length <= 0)
        return S_OK;
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, length) < 0)
    {
        av_packet_free(&packet);
        return E_OUTOFMEMORY;
    }
    std::memcpy(packet->data, data, size_t(length));
    if (props->dwSampleFlags & AM_SAMPLE_TIMEVALID)
    {
        packet->pts = props->tStart;
        if (props->dwSampleFlags & AM_SAMPLE_STOPVALID)
            packet->duration = props->tStop - props->tStart;
    }
    if (props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT)
        packet->flags |= AV_PKT_FLAG_KEY;
    if (!mRole->video && (props->dwTypeSpecificFlags & SAMPLE_AUDIO_TRIM_VALID))
    {
        if (uint8_t* trim = av_packet_new_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, 10))
        {
            AV_WL32(trim, AudioTrimSkip(props->dwTypeSpecificFlags));
            AV_WL32(trim + 4, AudioTrimDiscard(props->dwTypeSpecificFlags));
            trim[8] = trim[9] = 0;
        }
    }
    if (props->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY)
        mDiscontinuity = true;
    HRESULT hr = Decode(packet);
    av_packet_free(&packet);
    return hr;
}

HRESULT CDecoderFilter::Decode(AVPacket* packet)
{
    for (;;)
    {
        const int sent = avcodec_send_packet(mContext, packet);
        // A full decoder takes the packet once what it holds is out.
        const bool again = sent == AVERROR(EAGAIN);
        for (;;)
        {
            const int got = avcodec_receive_frame(mContext, mFrame);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                break;
            if (got < 0)
                break; // a picture that failed: the next packet goes on
            HRESULT hr = mRole->video ? DeliverPicture(mFrame) : DeliverSound(mFrame);
            av_frame_unref(mFrame);
            if (hr != S_OK)
                return hr;
        }
        if (!again)
            return S_OK;
    }
}

HRESULT CDecoderFilter::DeliverPicture(AVFrame* frame)
{
    const CMediaType& out = m_pOutput->CurrentMediaType();
    REFERENCE_TIME duration = UMediaFormats::FrameDurationOf(out);
    if (duration <= 0 && frame->pkt_duration > 0)
        duration = frame->pkt_duration;
    SOutgoing picture;
    picture.timed = true;
    picture.start = frame->best_effort_timestamp;
    if (picture.start == AV_NOPTS_VALUE)
    {
        picture.start = mNextPicture;
        picture.timed = mNextPictureKnown;
    }
    picture.stop = picture.start + std::max<REFERENCE_TIME>(duration, 1);
    if (picture.timed)
    {
        mNextPicture = picture.stop;
        mNextPictureKnown = true;
        // Pictures before the segment (the key frames a seek starts from) are decoded, not shown.
        if (picture.stop <= 0)
            return S_OK;
    }
    picture.discontinuity = mDiscontinuity;
    mDiscontinuity = false;
    picture.frame = av_frame_clone(frame);
    if (!picture.frame)
        return E_OUTOFMEMORY;
    return Queue(picture);
}

HRESULT CDecoderFilter::Queue(SOutgoing item)
{
    std::unique_lock<std::mutex> lock(mQueueLock);
    // Pictures wait for room; the stream's end and segments never do.
    if (item.kind == SOutgoing::Picture)
        mQueueChanged.wait(
            lock, [this]
            { return mQuit || mFlushing || mDeliveryResult != S_OK || mOutgoing.size() < kPicturesAhead; });
    const HRESULT refused = mQuit ? VFW_E_WRONG_STATE : mFlushing ? S_FALSE : mDeliveryResult;
    if (refused != S_OK)
    {
        av_frame_free(&item.frame);
        return refused;
    }
    item.generation = mGeneration;
    mOutgoing.push_back(item);
    mQueueChanged.notify_all();
    return S_OK;
}

void CDecoderFilter::DropQueued()
{
    for (SOutgoing& item : mOutgoing)
        av_frame_free(&item.frame);
    mOutgoing.clear();
}

void CDecoderFilter::Deliverer()
{
    std::unique_lock<std::mutex> lock(mQueueLock);
    for (;;)
    {
        mQueueChanged.wait(lock, [this] { return mQuit || !mOutgoing.empty(); });
        if (mQuit)
            return;
        SOutgoing item = mOutgoing.front();
        mOutgoing.pop_front();
        mBusy = true;
        lock.unlock();
        HRESULT hr = S_OK;
        switch (item.kind)
        {
            case SOutgoing::Picture:
                hr = SendPicture(item);
                break;
            case SOutgoing::End:
                m_pOutput->DeliverEndOfStream();
                break;
            case SOutgoing::Segment:
                m_pOutput->DeliverNewSegment(item.start, item.stop, item.rate);
                break;
        }
        av_frame_free(&item.frame);
        lock.lock();
        mBusy = false;
        // Downstream refused (it stopped, flushes or failed): the upstream hears it at its next sample.
        if (hr != S_OK && item.generation == mGeneration && !mFlushing)
        {
            mDeliveryResult = hr;
            DropQueued();
        }
        mQueueChanged.notify_all();
    }
}

bool CDecoderFilter::Convert(const AVFrame* frame, const SVideoFormat& format, LONG width, LONG height,
                             BYTE* buffer)
{
    SPictureLayout layout;
    UMediaFormats::PictureLayout(format, width, height, buffer, &layout);
    return mScaler.Scale(frame->data, frame->linesize, frame->width, frame->height,
                         AVPixelFormat(frame->format), layout.data, layout.linesize, int(width),
                         int(std::abs(height)), format.pixels);
}

HRESULT CDecoderFilter::SendPicture(const SOutgoing& picture)
{
    const CMediaType& out = m_pOutput->CurrentMediaType();
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(out);
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(out);
    if (!format || !header)
        return E_UNEXPECTED;
    IMediaSample* sample = nullptr;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG size = UMediaFormats::PictureSize(*format, header->biWidth, header->biHeight);
    if (sample->GetSize() < size)
    {
        sample->Release();
        return E_UNEXPECTED;
    }
    if (!Convert(picture.frame, *format, header->biWidth, header->biHeight, buffer))
    {
        sample->Release();
        return E_OUTOFMEMORY;
    }
    sample->SetActualDataLength(size);
    REFERENCE_TIME start = picture.start, stop = picture.stop;
    if (picture.timed)
        sample->SetTime(&start, &stop);
    else
        sample->SetTime(nullptr, nullptr);
    sample->SetSyncPoint(TRUE);
    sample->SetDiscontinuity(picture.discontinuity);
    sample->SetPreroll(FALSE);
    hr = m_pOutput->Deliver(sample);
    sample->Release();
    return hr;
}

HRESULT CDecoderFilter::DeliverSound(AVFrame* frame)
{
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(m_pOutput->CurrentMediaType());
    const AVSampleFormat target = UMediaFormats::PcmSampleFormatOf(m_pOutput->CurrentMediaType());
    if (!wave || target == AV_SAMPLE_FMT_NONE)
        return E_UNEXPECTED;

    if (!mResampler || mResamplerRate != frame->sample_rate || mResamplerFormat != frame->format ||
        av_channel_layout_compare(&mResamplerLayout, &frame->ch_layout) != 0)
    {
        // The stream's format changed (or this is the first sound): what is buffered plays on from here.
        swr_free(&mResampler);
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, wave->nChannels);
        if (swr_alloc_set_opts2(&mResampler, &outLayout, target, int(wave->nSamplesPerSec), &frame->ch_layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
            swr_init(mResampler) < 0)
        {
            av_channel_layout_uninit(&outLayout);
            swr_free(&mResampler);
            return E_FAIL;
        }
        av_channel_layout_uninit(&outLayout);
        mResamplerRate = frame->sample_rate;
        mResamplerFormat = frame->format;
        av_channel_layout_uninit(&mResamplerLayout);
        av_channel_layout_copy(&mResamplerLayout, &frame->ch_layout);
    }
    if (!mAudioTimeKnown && frame->best_effort_timestamp != AV_NOPTS_VALUE)
    {
        mAudioBase = frame->best_effort_timestamp;
        mAudioSamples = 0;
        mAudioTimeKnown = true;
    }

    const int capacity = swr_get_out_samples(mResampler, frame->nb_samples);
    if (capacity <= 0)
        return S_OK;
    mPcm.resize(size_t(capacity) * wave->nBlockAlign);
    uint8_t* out = mPcm.data();
    const int converted = swr_convert(mResampler, &out, capacity,
                                      const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted <= 0)
        return S_OK;
    return DeliverPcm(mPcm.data(), converted);
}

HRESULT CDecoderFilter::DeliverPcm(const uint8_t* bytes, int samples)
{
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(m_pOutput->CurrentMediaType());
    const int block = wave->nBlockAlign;
    while (samples > 0)
    {
        IMediaSample* sample = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        const int fits = std::min(samples, int(sample->GetSize() / block));
        if (fits <= 0)
        {
            sample->Release();
            return E_UNEXPECTED;
        }
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        std::memcpy(buffer, bytes, size_t(fits) * size_t(block));
        sample->SetActualDataLength(fits * block);
        const bool timed = mAudioTimeKnown;
        REFERENCE_TIME start = mAudioBase + mAudioSamples * UNITS / wave->nSamplesPerSec;
        mAudioSamples += fits;
        REFERENCE_TIME stop = mAudioBase + mAudioSamples * UNITS / wave->nSamplesPerSec;
        bytes += size_t(fits) * size_t(block);
        samples -= fits;
        if (timed && stop <= 0)
        {
            sample->Release();
            continue;
        }
        if (timed)
            sample->SetTime(&start, &stop);
        else
            sample->SetTime(nullptr, nullptr);
        sample->SetSyncPoint(TRUE);
        sample->SetDiscontinuity(mDiscontinuity);
        mDiscontinuity = false;
        hr = m_pOutput->Deliver(sample);
        sample->Release();
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CDecoderFilter::EndOfStream()
{
    if (mContext)
    {
        if (mFlushPending.exchange(false))
        {
            avcodec_flush_buffers(mContext);
            ResetTiming();
        }
        // What the decoder still holds, then what the resampler does.
        HRESULT hr = Decode(nullptr);
        if (hr == S_OK && mResampler)
        {
            const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(m_pOutput->CurrentMediaType());
            const int capacity = swr_get_out_samples(mResampler, 0);
            if (wave && capacity > 0)
            {
                mPcm.resize(size_t(capacity) * wave->nBlockAlign);
                uint8_t* out = mPcm.data();
                const int converted = swr_convert(mResampler, &out, capacity, nullptr, 0);
                if (converted > 0)
                    DeliverPcm(mPcm.data(), converted);
            }
        }
        // A drained decoder takes packets again only after a flush.
        mFlushPending = true;
    }
    if (mRole->video)
    {
        // The end goes out behind the pictures still queued.
        SOutgoing end;
        end.kind = SOutgoing::End;
        Queue(end);
        m_bEOSDelivered = true;
        return S_OK;
    }
    return CTransformFilter::EndOfStream();
}

HRESULT CDecoderFilter::BeginFlush()
{
    if (mRole && mRole->video)
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mFlushing = true;
        ++mGeneration;
        DropQueued();
        mQueueChanged.notify_all();
    }
    // Downstream lets go of what it holds, so the picture being delivered gets through; no picture from
    // before the flush goes out after it.
    HRESULT hr = CTransformFilter::BeginFlush();
    std::unique_lock<std::mutex> lock(mQueueLock);
    mQueueChanged.wait(lock, [this] { return !mBusy; });
    return hr;
}

HRESULT CDecoderFilter::EndFlush()
{
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mFlushing = false;
        mDeliveryResult = S_OK;
    }
    // The decoder is flushed on the streaming thread, before the next sample.
    mFlushPending = true;
    return CTransformFilter::EndFlush();
}

HRESULT CDecoderFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    mFlushPending = true;
    if (mRole && mRole->video && mDeliverer.joinable())
    {
        SOutgoing segment;
        segment.kind = SOutgoing::Segment;
        segment.start = start;
        segment.stop = stop;
        segment.rate = rate;
        return Queue(segment);
    }
    return CTransformFilter::NewSegment(start, stop, rate);
}

// The DMO wrapper.

CUnknown* CALLBACK CDmoWrapperFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CDmoWrapperFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CDmoWrapperFilter::CDmoWrapperFilter(LPUNKNOWN outer, HRESULT* result)
    : CDecoderFilter(nullptr, outer, result, u"in0", u"out0")
{
}

STDMETHODIMP CDmoWrapperFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IDMOWrapperFilter)
        return GetInterface(static_cast<IDMOWrapperFilter*>(this), object);
    return CDecoderFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CDmoWrapperFilter::Init(REFCLSID dmo, REFCLSID category)
{
    CAutoLock lock(&m_csFilter);
    if (InputPin() && InputPin()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    const SDecoderRole* role = FindDmoRole(dmo, category);
    if (!role || !IsAvailable(*role))
        return REGDB_E_CLASSNOTREG;
    mRole = role;
    return S_OK;
}

HRESULT CDmoWrapperFilter::CheckInputType(const CMediaType* type)
{
    return mRole ? CDecoderFilter::CheckInputType(type) : VFW_E_TYPE_NOT_ACCEPTED;
}
