#include "dshow/writers/AcmCompressor.h"
#include "dshow/writers/Buffers.h"

#include "dshow/filters/MediaFormats.h"
#include "dshow/writers/PacketOutput.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <new>

namespace
{
const LONG kBufferSize = 1 << 16;

bool SameWave(const WAVEFORMATEX* a, const WAVEFORMATEX* b)
{
    return a && b && a->wFormatTag == b->wFormatTag && a->nSamplesPerSec == b->nSamplesPerSec &&
           a->nChannels == b->nChannels && a->nAvgBytesPerSec == b->nAvgBytesPerSec &&
           a->wBitsPerSample == b->wBitsPerSample;
}
} // namespace

// --- Output pin ---

CAcmOutputPin::CAcmOutputPin(const char* name, CAcmCompressor* filter, HRESULT* result, LPCWSTR pinName)
    : CTransformOutputPin(name, filter, result, pinName), mCompressor(filter)
{
}

HRESULT CAcmOutputPin::CheckMediaType(const CMediaType* type)
{
    if (!mCompressor->InputPin()->IsConnected())
        return mCompressor->CandidateOf(*type, mCompressor->Formats()) >= 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    return CTransformOutputPin::CheckMediaType(type);
}

HRESULT CAcmOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (!mCompressor->InputPin()->IsConnected())
    {
        const std::vector<CMediaType>& formats = mCompressor->Formats();
        if (position < 0)
            return E_INVALIDARG;
        if (size_t(position) >= formats.size())
            return VFW_S_NO_MORE_ITEMS;
        *type = formats[size_t(position)];
        return S_OK;
    }
    return CTransformOutputPin::GetMediaType(position, type);
}

// --- Filter ---

CAcmCompressor::CAcmCompressor(const SAudioCodec* codec)
    : CTransformFilter("audio compressor", nullptr, GUID_NULL), mCodec(codec),
      mCandidates(codec->candidates())
{
}

CAcmCompressor* CAcmCompressor::Create(const SAudioCodec* codec, HRESULT* result)
{
    auto* compressor = new (std::nothrow) CAcmCompressor(codec);
    if (!compressor)
        *result = E_OUTOFMEMORY;
    return compressor;
}

BOOL CAcmCompressor::CreatePins()
{
    return CreatePinPair<CTransformInputPin, CAcmOutputPin>(this, u"Input", u"Output");
}

SAudioEncoding CAcmCompressor::Encoding(const SAudioCandidate& candidate) const
{
    SAudioEncoding encoding;
    // PCM of 8 bits is unsigned: a codec of its own.
    encoding.encoder =
        mCodec->formatTag == WAVE_FORMAT_PCM && candidate.bits == 8 ? "pcm_u8" : mCodec->encoder;
    encoding.rate = candidate.rate;
    encoding.channels = candidate.channels;
    encoding.bitrate = mCodec->formatTag == WAVE_FORMAT_PCM ? 0 : candidate.bitrate;
    encoding.bits = mCodec->formatTag == WAVE_FORMAT_PCM ? candidate.bits : mCodec->bits;
    return encoding;
}

const std::vector<CMediaType>& CAcmCompressor::Formats()
{
    CAutoLock lock(&m_csFilter);
    if (mFormatsMade)
        return mFormats;
    mFormatsMade = true;
    for (const SAudioCandidate& candidate : mCandidates)
    {
        const SAudioEncoding encoding = Encoding(candidate);
        CMediaType type;
        if (mCodec->openToList)
        {
            CAudioEncoder encoder;
            if (FAILED(encoder.Open(encoding, nullptr)) || FAILED(encoder.OutputType(&type)))
                continue;
        }
        else
        {
            // Opening these encoders costs too much to do for every format; the list needs no more than
            // the parameters.
            const AVCodec* codec = avcodec_find_encoder_by_name(encoding.encoder);
            AVCodecParameters* parameters = avcodec_parameters_alloc();
            if (!codec || !parameters)
            {
                avcodec_parameters_free(&parameters);
                continue;
            }
            parameters->codec_type = AVMEDIA_TYPE_AUDIO;
            parameters->codec_id = codec->id;
            parameters->sample_rate = int(candidate.rate);
            av_channel_layout_default(&parameters->ch_layout, candidate.channels);
            parameters->bit_rate = encoding.bitrate;
            parameters->block_align = 1;
            parameters->bits_per_coded_sample = encoding.bits;
            const bool made = UMediaFormats::FromCodecParameters(parameters, AVRational{0, 1}, &type);
            avcodec_parameters_free(&parameters);
            if (!made)
                continue;
        }
        mFormats.push_back(type);
    }
    return mFormats;
}

int CAcmCompressor::CandidateOf(const CMediaType& type, const std::vector<CMediaType>& types) const
{
    if (*type.Type() != MEDIATYPE_Audio)
        return -1;
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(type);
    for (size_t i = 0; i < types.size(); ++i)
        if (SameWave(wave, UMediaFormats::WaveFormatOf(types[i])))
            return int(i);
    return -1;
}

HRESULT CAcmCompressor::CheckInputType(const CMediaType* type)
{
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(*type);
    if (*type->Type() != MEDIATYPE_Audio || !wave ||
        UMediaFormats::PcmSampleFormatOf(*type) == AV_SAMPLE_FMT_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;
    for (const SAudioCandidate& candidate : mCandidates)
        if (candidate.rate == wave->nSamplesPerSec &&
            (mCodec->anyChannels || candidate.channels == wave->nChannels))
            return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAcmCompressor::CompleteConnect(PIN_DIRECTION direction, IPin*)
{
    if (direction != PINDIR_INPUT)
        return S_OK;
    mConnectedTypes.clear();
    mConnectedCandidates.clear();
    const CMediaType& input = InputPin()->CurrentMediaType();
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(input);
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        const SAudioCandidate& candidate = mCandidates[i];
        if (candidate.rate != wave->nSamplesPerSec ||
            (!mCodec->anyChannels && candidate.channels != wave->nChannels))
            continue;
        CAudioEncoder encoder;
        CMediaType type;
        if (FAILED(encoder.Open(Encoding(candidate), &input)) || FAILED(encoder.OutputType(&type)))
            continue;
        mConnectedTypes.push_back(type);
        mConnectedCandidates.push_back(int(i));
    }
    return mConnectedTypes.empty() ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
}

HRESULT CAcmCompressor::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
    {
        mConnectedTypes.clear();
        mConnectedCandidates.clear();
    }
    else
        mChosen = -1;
    return S_OK;
}

HRESULT CAcmCompressor::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (size_t(position) >= mConnectedTypes.size())
        return VFW_S_NO_MORE_ITEMS;
    *type = mConnectedTypes[size_t(position)];
    return S_OK;
}

HRESULT CAcmCompressor::CheckTransform(const CMediaType*, const CMediaType* out)
{
    return CandidateOf(*out, mConnectedTypes) >= 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAcmCompressor::SetMediaType(PIN_DIRECTION direction, const CMediaType* type)
{
    if (direction == PINDIR_OUTPUT)
    {
        const int index = CandidateOf(*type, mConnectedTypes);
        if (index < 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        mChosen = mConnectedCandidates[size_t(index)];
    }
    return S_OK;
}

HRESULT CAcmCompressor::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return SetBuffers(allocator, request, 4, kBufferSize);
}

HRESULT CAcmCompressor::StartStreaming()
{
    if (mChosen < 0)
        return E_UNEXPECTED;
    mTimed = false;
    mOrigin = 0;
    return mEncoder.Open(Encoding(mCandidates[size_t(mChosen)]), &InputPin()->CurrentMediaType());
}

HRESULT CAcmCompressor::StopStreaming()
{
    mEncoder.Close();
    return S_OK;
}

HRESULT CAcmCompressor::Receive(IMediaSample* sample)
{
    const AM_SAMPLE2_PROPERTIES* props = InputPin()->SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return OutputPin()->Deliver(sample);
    // The packets are timed by the samples that went in, counted from the first one's time.
    if (!mTimed && (props->dwSampleFlags & AM_SAMPLE_TIMEVALID))
    {
        mTimed = true;
        mOrigin = props->tStart;
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    CPacketList packets;
    HRESULT hr = mEncoder.Encode(data, sample->GetActualDataLength(), packets);
    if (FAILED(hr))
        return hr;
    return Deliver(packets);
}

HRESULT CAcmCompressor::EndOfStream()
{
    CPacketList packets;
    if (mEncoder.IsOpen() && SUCCEEDED(mEncoder.Flush(packets)))
        Deliver(packets);
    return CTransformFilter::EndOfStream();
}

HRESULT CAcmCompressor::EndFlush()
{
    // After a seek the sound starts again: a fresh encoder, timed from the next sample.
    CAutoLock streaming(&m_csReceive);
    if (mChosen >= 0 && mEncoder.IsOpen())
    {
        mTimed = false;
        mEncoder.Open(Encoding(mCandidates[size_t(mChosen)]), &InputPin()->CurrentMediaType());
    }
    return CTransformFilter::EndFlush();
}

HRESULT CAcmCompressor::Deliver(CPacketList& packets)
{
    const AVRational base = mEncoder.Context()->time_base;
    return UPacketOutput::Deliver(OutputPin(), packets, base, 0, mOrigin);
}
