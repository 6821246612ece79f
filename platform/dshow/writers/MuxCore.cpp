#include "dshow/writers/MuxCore.h"

#include "dshow/Errors.h"
#include "dshow/MediaTypes.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace
{
const AVRational kUnits{1, int(UNITS)};
// How long a stream that runs ahead waits for the others to move.
const std::chrono::seconds kPatience{1};
} // namespace

CMuxCore::CMuxCore(const char* format, bool seekable, int bufferSize, bool whole)
    : mFormat(format), mSeekable(seekable), mBufferSize(bufferSize), mWhole(whole)
{
}

CMuxCore::~CMuxCore()
{
    Free();
}

bool CMuxCore::Carries(const char* format, const AVCodecParameters* parameters)
{
    const AVOutputFormat* muxer = av_guess_format(format, nullptr, nullptr);
    if (!muxer || !parameters)
        return false;
    // A muxer without a codec table says nothing; these carry what their containers are made for.
    const AVCodecID codec = parameters->codec_id;
    if (std::strcmp(format, "ogg") == 0)
        return codec == AV_CODEC_ID_VORBIS || codec == AV_CODEC_ID_FLAC || codec == AV_CODEC_ID_OPUS ||
               codec == AV_CODEC_ID_SPEEX || codec == AV_CODEC_ID_THEORA;
    if (std::strcmp(format, "dv") == 0)
        return codec == AV_CODEC_ID_DVVIDEO || codec == AV_CODEC_ID_PCM_S16LE;
    return avformat_query_codec(muxer, codec, FF_COMPLIANCE_NORMAL) == 1;
}

void CMuxCore::Free()
{
    // Writers waiting for the file's other streams give up.
    ++mFile;
    mProgress.notify_all();
    // What was written stays known until the next file starts.
    mLastWritten = Written();
    for (SStream& stream : mStreams)
        for (SQueued& queued : stream.queue)
            av_packet_free(&queued.packet);
    mStreams.clear();
    if (mContext)
        avformat_free_context(mContext);
    mContext = nullptr;
    if (mIo)
    {
        av_freep(&mIo->buffer);
        avio_context_free(&mIo);
    }
    mOutput = nullptr;
    mHeaderWritten = false;
    mComplete = false;
    mError = S_OK;
    mPosition = 0;
    mSize = 0;
}

HRESULT CMuxCore::Start(IMuxOutput* output, const std::vector<SMuxStream>& streams, bool interleaved,
                        REFERENCE_TIME window)
{
    std::lock_guard<std::mutex> guard(mLock);
    Free();
    if (avformat_alloc_output_context2(&mContext, nullptr, mFormat, nullptr) < 0 || !mContext)
        return E_FAIL;
    auto* buffer = static_cast<unsigned char*>(av_malloc(size_t(mBufferSize)));
    mIo = buffer ? avio_alloc_context(buffer, mBufferSize, 1, this, nullptr, WritePacket,
                                      mSeekable ? Seek : nullptr)
                 : nullptr;
    if (!mIo)
    {
        av_free(buffer);
        Free();
        return E_OUTOFMEMORY;
    }
    mIo->seekable = mSeekable ? AVIO_SEEKABLE_NORMAL : 0;
    mContext->pb = mIo;
    mContext->flags |= AVFMT_FLAG_CUSTOM_IO;
    for (const SMuxStream& source : streams)
    {
        AVStream* stream = avformat_new_stream(mContext, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, source.parameters) < 0)
        {
            Free();
            return E_OUTOFMEMORY;
        }
        // The natural time bases: a frame of video, a sample of sound. Muxers that keep their own choose
        // it in the header.
        const AVCodecParameters* parameters = source.parameters;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && source.frameDuration > 0)
        {
            av_reduce(&stream->time_base.num, &stream->time_base.den, source.frameDuration, UNITS, 1 << 30);
            stream->avg_frame_rate = stream->r_frame_rate = av_inv_q(stream->time_base);
        }
        else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && parameters->sample_rate > 0)
            stream->time_base = AVRational{1, parameters->sample_rate};
        else
            stream->time_base = AVRational{1, 1000};
    }
    mStreams.resize(streams.size());
    mLastWritten = 0;
    mOutput = output;
    mInterleaved = interleaved;
    mWindow = window;
    return S_OK;
}

void CMuxCore::Abandon()
{
    std::lock_guard<std::mutex> guard(mLock);
    Free();
}

HRESULT CMuxCore::Write(int stream, const BYTE* data, LONG length, REFERENCE_TIME start, REFERENCE_TIME stop,
                        bool key)
{
    std::unique_lock<std::mutex> lock(mLock);
    if (!mContext || stream < 0 || size_t(stream) >= mStreams.size())
        return E_UNEXPECTED;
    if (FAILED(mError))
        return mError;
    if (mInterleaved && start >= 0)
    {
        // A stream that runs ahead of the others waits for them, so that what the file cannot take yet
        // stays upstream. A wait in which nothing moved ends it: a stream that sends nothing never holds
        // the others for good.
        const unsigned file = mFile;
        while (RunsAhead(stream, start))
        {
            const unsigned moves = mMoves;
            if (mProgress.wait_for(lock, kPatience) == std::cv_status::timeout && moves == mMoves)
                break;
            if (mFile != file || !mContext)
                return VFW_E_WRONG_STATE;
        }
    }
    SStream& state = mStreams[size_t(stream)];
    if (state.ended || mComplete)
        return VFW_E_SAMPLE_REJECTED_EOS;
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, length) < 0)
    {
        av_packet_free(&packet);
        return E_OUTOFMEMORY;
    }
    std::memcpy(packet->data, data, size_t(length));
    packet->stream_index = stream;
    if (key)
        packet->flags |= AV_PKT_FLAG_KEY;
    if (start < 0)
    {
        start = state.next;
        stop = start;
    }
    stop = std::max(stop, start);
    state.next = stop;
    state.frontier = std::max(state.frontier, start);
    ++mMoves;
    mProgress.notify_all();
    SQueued queued{packet, start, stop};
    if (!mInterleaved)
        return WriteQueued(stream, queued);
    state.queue.push_back(queued);
    return Drain(false);
}

HRESULT CMuxCore::WriteQueued(int stream, SQueued& queued)
{
    AVPacket* packet = queued.packet;
    HRESULT hr = mError;
    if (SUCCEEDED(hr) && !mHeaderWritten)
    {
        if (avformat_write_header(mContext, nullptr) < 0)
            hr = SUCCEEDED(mError) ? E_FAIL : mError;
        mHeaderWritten = true;
    }
    if (SUCCEEDED(hr))
    {
        AVStream* s = mContext->streams[stream];
        SStream& state = mStreams[size_t(stream)];
        int64_t dts = av_rescale_q(queued.start, kUnits, s->time_base);
        if (dts <= state.lastDts)
            dts = state.lastDts + 1;
        state.lastDts = dts;
        packet->dts = packet->pts = dts;
        packet->duration = av_rescale_q(queued.stop - queued.start, kUnits, s->time_base);
        // The muxer takes the packet's reference.
        if (av_write_frame(mContext, packet) < 0)
            hr = SUCCEEDED(mError) ? E_FAIL : mError;
        else if (mWhole)
            avio_flush(mIo);
        state.written = std::max(state.written, queued.stop);
    }
    av_packet_free(&queued.packet);
    if (FAILED(hr) && SUCCEEDED(mError))
        mError = hr;
    return hr;
}

HRESULT CMuxCore::Drain(bool all)
{
    for (;;)
    {
        int earliest = -1;
        for (size_t i = 0; i < mStreams.size(); ++i)
        {
            const SStream& stream = mStreams[i];
            if (stream.queue.empty())
            {
                if (!stream.ended && !all)
                    return S_OK; // this stream's next packet may be the earliest
                continue;
            }
            if (earliest < 0 || stream.queue.front().start < mStreams[size_t(earliest)].queue.front().start)
                earliest = int(i);
        }
        if (earliest < 0)
            return S_OK;
        SQueued queued = mStreams[size_t(earliest)].queue.front();
        mStreams[size_t(earliest)].queue.pop_front();
        HRESULT hr = WriteQueued(earliest, queued);
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CMuxCore::EndStream(int stream, bool* complete)
{
    std::lock_guard<std::mutex> guard(mLock);
    *complete = false;
    if (!mContext || stream < 0 || size_t(stream) >= mStreams.size())
        return E_UNEXPECTED;
    mStreams[size_t(stream)].ended = true;
    ++mMoves;
    mProgress.notify_all();
    HRESULT hr = Drain(false);
    if (FAILED(hr))
        return hr;
    if (!std::all_of(mStreams.begin(), mStreams.end(), [](const SStream& s) { return s.ended; }))
        return S_OK;
    if (mComplete)
    {
        *complete = true;
        return S_OK;
    }
    hr = Drain(true);
    if (FAILED(hr))
        return hr;
    if (!mHeaderWritten)
    {
        // No packet at all: a file of its header alone.
        if (avformat_write_header(mContext, nullptr) < 0)
            return mError = SUCCEEDED(mError) ? E_FAIL : mError;
        mHeaderWritten = true;
    }
    if (av_write_trailer(mContext) < 0)
        return mError = SUCCEEDED(mError) ? E_FAIL : mError;
    avio_flush(mIo);
    if (FAILED(mError))
        return mError;
    mComplete = true;
    *complete = true;
    return S_OK;
}

bool CMuxCore::RunsAhead(int stream, REFERENCE_TIME start) const
{
    for (size_t i = 0; i < mStreams.size(); ++i)
        if (int(i) != stream && !mStreams[i].ended && start - mStreams[i].frontier > mWindow)
            return true;
    return false;
}

REFERENCE_TIME CMuxCore::WrittenTime()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mStreams.empty() ? mLastWritten : Written();
}

REFERENCE_TIME CMuxCore::Written() const
{
    REFERENCE_TIME least = -1, most = 0;
    for (const SStream& stream : mStreams)
    {
        most = std::max(most, stream.written);
        if (!stream.ended && (least < 0 || stream.written < least))
            least = stream.written;
    }
    return least >= 0 ? least : most;
}

bool CMuxCore::IsComplete()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mComplete;
}

int CMuxCore::WritePacket(void* opaque, uint8_t* data, int size)
{
    auto* core = static_cast<CMuxCore*>(opaque);
    if (FAILED(core->mError))
        return AVERROR(EIO);
    HRESULT hr = core->mOutput->WriteBytes(core->mPosition, data, size);
    if (FAILED(hr))
    {
        core->mError = hr;
        return AVERROR(EIO);
    }
    core->mPosition += size;
    core->mSize = std::max(core->mSize, core->mPosition);
    return size;
}

int64_t CMuxCore::Seek(void* opaque, int64_t offset, int whence)
{
    auto* core = static_cast<CMuxCore*>(opaque);
    switch (whence & ~AVSEEK_FORCE)
    {
        case AVSEEK_SIZE:
            return core->mSize;
        case SEEK_SET:
            core->mPosition = offset;
            break;
        case SEEK_CUR:
            core->mPosition += offset;
            break;
        case SEEK_END:
            core->mPosition = core->mSize + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    return core->mPosition;
}
