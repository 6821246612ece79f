#include "dshow/writers/Encoders.h"

#include "dshow/filters/MediaFormats.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdlib>

namespace
{
// Samples a frame of a codec that takes any number holds.
const int kVariableFrame = 4096;

// Every packet the encoder has ready.
HRESULT ReceivePackets(AVCodecContext* context, CPacketList& packets)
{
    for (;;)
    {
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            return E_OUTOFMEMORY;
        const int got = avcodec_receive_packet(context, packet);
        if (got < 0)
        {
            av_packet_free(&packet);
            return got == AVERROR(EAGAIN) || got == AVERROR_EOF ? S_OK : E_FAIL;
        }
        packets.Add(packet);
    }
}
// The media type of what the encoder makes: its parameters with the stream's tag (0: the table's), and
// bits per sample where the codec states none.
HRESULT TypeOf(const AVCodecContext* context, DWORD tag, WORD bits, AVRational frameRate, CMediaType* type)
{
    if (!context)
        return E_UNEXPECTED;
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return E_OUTOFMEMORY;
    bool made = avcodec_parameters_from_context(parameters, context) >= 0;
    if (made)
    {
        if (tag)
            parameters->codec_tag = tag;
        if (parameters->bits_per_coded_sample == 0)
            parameters->bits_per_coded_sample = bits;
        made = UMediaFormats::FromCodecParameters(parameters, frameRate, type);
    }
    avcodec_parameters_free(&parameters);
    return made ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
} // namespace

void CPacketList::Clear()
{
    for (AVPacket* packet : mPackets)
        av_packet_free(&packet);
    mPackets.clear();
}

std::vector<AVPacket*> CPacketList::Take()
{
    std::vector<AVPacket*> taken;
    taken.swap(mPackets);
    return taken;
}

// --- Pictures ---

CVideoEncoder::~CVideoEncoder()
{
    Close();
}

void CVideoEncoder::Close()
{
    avcodec_free_context(&mContext);
    av_frame_free(&mFrame);
    mInputFormat = nullptr;
}

HRESULT CVideoEncoder::Open(const SVideoEncoding& settings, const AM_MEDIA_TYPE& input)
{
    Close();
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(input);
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(input);
    const AVCodec* codec = settings.encoder ? avcodec_find_encoder_by_name(settings.encoder) : nullptr;
    if (!format || !header || header->biWidth <= 0 || header->biHeight == 0 || !codec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const LONG width = settings.width ? settings.width : header->biWidth;
    const LONG height = settings.height ? settings.height : std::abs(header->biHeight);
    REFERENCE_TIME duration =
        settings.frameDuration ? settings.frameDuration : UMediaFormats::FrameDurationOf(input);
    if (duration <= 0)
        duration = UNITS / 25;

    mContext = avcodec_alloc_context3(codec);
    if (!mContext)
        return E_OUTOFMEMORY;
    mContext->width = int(width);
    mContext->height = int(height);
    // MPEG-4's time base must stay below 2^16: 29.97 pictures a second are 1001/30000.
    av_reduce(&mContext->time_base.num, &mContext->time_base.den, duration, UNITS, 65535);
    mContext->framerate = av_inv_q(mContext->time_base);
    mContext->max_b_frames = 0; // one picture in, one out
    if (settings.keyFrameRate > 0)
        mContext->gop_size = int(settings.keyFrameRate);
    if (settings.bitrate > 0)
    {
        mContext->bit_rate = settings.bitrate;
        mContext->rc_max_rate = 0;
    }
    else if (settings.quality >= 0.0)
    {
        // 1.0 is the finest quantiser (2), 0.0 the coarsest (31).
        const double quantiser = 2.0 + (1.0 - std::min(settings.quality, 1.0)) * 29.0;
        mContext->flags |= AV_CODEC_FLAG_QSCALE;
        mContext->global_quality = int(quantiser * FF_QP2LAMBDA + 0.5);
    }
    mContext->codec_tag = settings.fourcc;
    mContext->thread_count = kFfmpegThreads ? 0 : 1;
    mContext->thread_type = FF_THREAD_SLICE;
    mContext->pix_fmt = PixelsOf(settings.encoder, height, format->pixels);
    if (avcodec_open2(mContext, codec, nullptr) < 0)
    {
        Close();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }

    mInputFormat = format;
    mInputWidth = header->biWidth;
    mInputHeight = format->rgb ? header->biHeight : std::abs(header->biHeight);
    mFourcc = settings.fourcc;
    mFrameDuration = duration;
    mFrame = av_frame_alloc();
    if (!mFrame)
    {
        Close();
        return E_OUTOFMEMORY;
    }
    mFrame->format = mContext->pix_fmt;
    mFrame->width = mContext->width;
    mFrame->height = mContext->height;
    const bool bottomUp = format->rgb && header->biHeight > 0;
    mDirect = format->pixels == mContext->pix_fmt && !bottomUp && width == mInputWidth &&
              height == std::abs(mInputHeight);
    if (!mDirect && av_frame_get_buffer(mFrame, 0) < 0)
    {
        Close();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

AVPixelFormat CVideoEncoder::PixelsOf(const char* encoder, LONG height, AVPixelFormat input)
{
    const AVCodec* codec = encoder ? avcodec_find_encoder_by_name(encoder) : nullptr;
    if (!codec)
        return AV_PIX_FMT_NONE;
    // DV keeps the sampling of its broadcast system: 4:1:1 for 525 lines, 4:2:0 for 625.
    if (codec->id == AV_CODEC_ID_DVVIDEO)
        return height == 576 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    if (input == AV_PIX_FMT_NONE)
        return codec->pix_fmts[0];
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, input, 0, nullptr);
}

HRESULT CVideoEncoder::OutputType(CMediaType* type) const
{
    return TypeOf(mContext, mFourcc, 0, AVRational{int(UNITS), int(mFrameDuration)}, type);
}

HRESULT CVideoEncoder::Encode(const BYTE* picture, LONG length, int64_t pts, CPacketList& packets)
{
    if (!mContext)
        return E_UNEXPECTED;
    if (length < UMediaFormats::PictureSize(*mInputFormat, mInputWidth, mInputHeight))
        return E_INVALIDARG;
    SPictureLayout layout;
    UMediaFormats::PictureLayout(*mInputFormat, mInputWidth, mInputHeight, const_cast<BYTE*>(picture),
                                 &layout);
    if (mDirect)
    {
        for (int plane = 0; plane < 4; ++plane)
        {
            mFrame->data[plane] = layout.data[plane];
            mFrame->linesize[plane] = layout.linesize[plane];
        }
    }
    else
    {
        if (av_frame_make_writable(mFrame) < 0 ||
            !mScaler.Scale(layout.data, layout.linesize, int(mInputWidth), int(std::abs(mInputHeight)),
                           mInputFormat->pixels, mFrame->data, mFrame->linesize, mContext->width,
                           mContext->height, mContext->pix_fmt))
            return E_OUTOFMEMORY;
    }
    mFrame->pts = pts;
    // A fixed quantiser is read from each picture.
    mFrame->quality = mContext->global_quality;
    const int sent = avcodec_send_frame(mContext, mFrame);
    if (mDirect)
        for (uint8_t*& plane : mFrame->data)
            plane = nullptr;
    if (sent < 0)
        return E_FAIL;
    return ReceivePackets(mContext, packets);
}

HRESULT CVideoEncoder::Flush(CPacketList& packets)
{
    if (!mContext)
        return S_OK;
    if (avcodec_send_frame(mContext, nullptr) < 0)
        return S_OK; // flushed already
    return ReceivePackets(mContext, packets);
}

// --- Sound ---

CAudioEncoder::~CAudioEncoder()
{
    Close();
}

void CAudioEncoder::Close()
{
    avcodec_free_context(&mContext);
    swr_free(&mResampler);
    if (mFifo)
        av_audio_fifo_free(mFifo);
    mFifo = nullptr;
    av_frame_free(&mFrame);
    mNextPts = 0;
}

HRESULT CAudioEncoder::Open(const SAudioEncoding& settings, const AM_MEDIA_TYPE* input)
{
    Close();
    const AVCodec* codec = settings.encoder ? avcodec_find_encoder_by_name(settings.encoder) : nullptr;
    if (!codec || settings.rate == 0 || settings.channels == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX* wave = input ? UMediaFormats::WaveFormatOf(*input) : nullptr;
    const AVSampleFormat inputFormat = input ? UMediaFormats::PcmSampleFormatOf(*input) : AV_SAMPLE_FMT_NONE;
    if (input && (!wave || inputFormat == AV_SAMPLE_FMT_NONE || wave->nChannels == 0))
        return VFW_E_TYPE_NOT_ACCEPTED;

    mContext = avcodec_alloc_context3(codec);
    if (!mContext)
        return E_OUTOFMEMORY;
    mContext->sample_rate = int(settings.rate);
    av_channel_layout_default(&mContext->ch_layout, settings.channels);
    mContext->bit_rate = settings.bitrate;
    mContext->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    mContext->time_base = AVRational{1, int(settings.rate)};
    if (avcodec_open2(mContext, codec, nullptr) < 0)
    {
        Close();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    mBits = settings.bits;
    mFrameSize = mContext->frame_size > 0 ? mContext->frame_size : kVariableFrame;
    if (!input)
        return S_OK;

    AVChannelLayout inputLayout;
    av_channel_layout_default(&inputLayout, wave->nChannels);
    const int made =
        swr_alloc_set_opts2(&mResampler, &mContext->ch_layout, mContext->sample_fmt, mContext->sample_rate,
                            &inputLayout, inputFormat, int(wave->nSamplesPerSec), 0, nullptr);
    av_channel_layout_uninit(&inputLayout);
    mFifo = av_audio_fifo_alloc(mContext->sample_fmt, settings.channels, mFrameSize * 2);
    mFrame = av_frame_alloc();
    if (made < 0 || !mResampler || swr_init(mResampler) < 0 || !mFifo || !mFrame)
    {
        Close();
        return E_OUTOFMEMORY;
    }
    mInputFrameBytes = av_get_bytes_per_sample(inputFormat) * wave->nChannels;
    return S_OK;
}

HRESULT CAudioEncoder::OutputType(CMediaType* type) const
{
    return TypeOf(mContext, 0, mBits, AVRational{0, 1}, type);
}

HRESULT CAudioEncoder::Encode(const BYTE* pcm, LONG length, CPacketList& packets)
{
    if (!mResampler)
        return E_UNEXPECTED;
    const int samples = int(length / mInputFrameBytes);
    if (samples <= 0)
        return S_OK;
    const int room = swr_get_out_samples(mResampler, samples);
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, mContext->ch_layout.nb_channels, room,
                                           mContext->sample_fmt, 0) < 0)
        return E_OUTOFMEMORY;
    const uint8_t* in[] = {pcm};
    const int got = swr_convert(mResampler, converted, room, in, samples);
    const bool stored =
        got <= 0 || av_audio_fifo_write(mFifo, reinterpret_cast<void**>(converted), got) == got;
    av_freep(&converted[0]);
    av_freep(&converted);
    if (got < 0 || !stored)
        return E_FAIL;
    return EncodeFrames(false, packets);
}

HRESULT CAudioEncoder::Flush(CPacketList& packets)
{
    if (!mContext)
        return S_OK;
    if (mResampler)
    {
        // What the resampler holds back for its filter.
        const int room = swr_get_out_samples(mResampler, 0);
        if (room > 0)
        {
            uint8_t** converted = nullptr;
            if (av_samples_alloc_array_and_samples(&converted, nullptr, mContext->ch_layout.nb_channels, room,
                                                   mContext->sample_fmt, 0) >= 0)
            {
                const int got = swr_convert(mResampler, converted, room, nullptr, 0);
                if (got > 0)
                    av_audio_fifo_write(mFifo, reinterpret_cast<void**>(converted), got);
                av_freep(&converted[0]);
                av_freep(&converted);
            }
        }
        HRESULT hr = EncodeFrames(true, packets);
        if (FAILED(hr))
            return hr;
    }
    if (avcodec_send_frame(mContext, nullptr) < 0)
        return S_OK;
    return ReceivePackets(mContext, packets);
}

HRESULT CAudioEncoder::EncodeFrames(bool last, CPacketList& packets)
{
    const bool shortLast =
        mContext->codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
    while (av_audio_fifo_size(mFifo) >= mFrameSize || (last && av_audio_fifo_size(mFifo) > 0))
    {
        const int samples = std::min(av_audio_fifo_size(mFifo), mFrameSize);
        av_frame_unref(mFrame);
        mFrame->nb_samples = samples < mFrameSize && !shortLast ? mFrameSize : samples;
        mFrame->format = mContext->sample_fmt;
        if (av_channel_layout_copy(&mFrame->ch_layout, &mContext->ch_layout) < 0 ||
            av_frame_get_buffer(mFrame, 0) < 0)
            return E_OUTOFMEMORY;
        if (av_audio_fifo_read(mFifo, reinterpret_cast<void**>(mFrame->data), samples) != samples)
            return E_FAIL;
        if (mFrame->nb_samples > samples)
            av_samples_set_silence(mFrame->data, samples, mFrame->nb_samples - samples,
                                   mContext->ch_layout.nb_channels, mContext->sample_fmt);
        mFrame->sample_rate = mContext->sample_rate;
        mFrame->pts = mNextPts;
        mNextPts += samples;
        if (avcodec_send_frame(mContext, mFrame) < 0)
            return E_FAIL;
        HRESULT hr = ReceivePackets(mContext, packets);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
