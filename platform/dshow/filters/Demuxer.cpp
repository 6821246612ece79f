#include "dshow/filters/Demuxer.h"

#include "dshow/Errors.h"

extern "C"
{
#include <libavutil/mem.h>
}

#include <cstring>

namespace
{
const int kIoBufferSize = 64 * 1024;
const AVRational kUnits = {1, int(UNITS)};

// Whether FFmpeg's demuxer name (a comma list such as "mov,mp4,m4a") has one of the names.
bool NameListed(const char* names, const char* const* wanted)
{
    if (!wanted)
        return true;
    for (; *wanted; ++wanted)
    {
        const size_t length = std::strlen(*wanted);
        for (const char* at = names; at && *at;)
        {
            const char* comma = std::strchr(at, ',');
            const size_t part = comma ? size_t(comma - at) : std::strlen(at);
            if (part == length && std::strncmp(at, *wanted, length) == 0)
                return true;
            at = comma ? comma + 1 : nullptr;
        }
    }
    return false;
}
} // namespace

CDemuxer::~CDemuxer()
{
    Close();
}

int CDemuxer::ReadBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<CDemuxer*>(opaque);
    const LONG got = self->mReader->Read(self->mPosition, size, buffer);
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0)
        return AVERROR_EOF;
    self->mPosition += got;
    return got;
}

int64_t CDemuxer::SeekBytes(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CDemuxer*>(opaque);
    const LONGLONG size = self->mReader->Size();
    switch (whence & ~AVSEEK_FORCE)
    {
        case AVSEEK_SIZE:
            return size >= 0 ? size : AVERROR(ENOSYS);
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += self->mPosition;
            break;
        case SEEK_END:
            if (size < 0)
                return AVERROR(ENOSYS);
            offset += size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    self->mPosition = offset;
    return offset;
}

HRESULT CDemuxer::Open(CByteReader* reader, const char* const* formats)
{
    Close();
    mReader = reader;
    mPosition = 0;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return E_OUTOFMEMORY;
    mIo = avio_alloc_context(buffer, kIoBufferSize, 0, this, ReadBytes, nullptr, SeekBytes);
    if (!mIo)
    {
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    mContext = avformat_alloc_context();
    if (!mContext)
    {
        Close();
        return E_OUTOFMEMORY;
    }
    mContext->pb = mIo;
    mContext->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVInputFormat* probed = nullptr;
    if (av_probe_input_buffer2(mIo, &probed, nullptr, nullptr, 0, 0) < 0 || !probed ||
        !NameListed(probed->name, formats))
    {
        Close();
        return VFW_E_UNKNOWN_FILE_TYPE;
    }
    // avformat_open_input frees the context when it fails.
    if (avformat_open_input(&mContext, nullptr, probed, nullptr) < 0)
    {
        mContext = nullptr;
        Close();
        return VFW_E_INVALID_FILE_FORMAT;
    }
    if (avformat_find_stream_info(mContext, nullptr) < 0 && mContext->nb_streams == 0)
    {
        Close();
        return VFW_E_INVALID_FILE_FORMAT;
    }
    mStart = mContext->start_time != AV_NOPTS_VALUE ? mContext->start_time : 0;
    mRead = false;
    return S_OK;
}

void CDemuxer::Close()
{
    if (mContext)
        avformat_close_input(&mContext);
    if (mIo)
    {
        av_freep(&mIo->buffer);
        avio_context_free(&mIo);
    }
    mReader = nullptr;
}

const char* CDemuxer::FormatName() const
{
    return mContext ? mContext->iformat->name : "";
}

int CDemuxer::StreamCount() const
{
    return mContext ? int(mContext->nb_streams) : 0;
}

AVStream* CDemuxer::Stream(int index) const
{
    return index >= 0 && index < StreamCount() ? mContext->streams[index] : nullptr;
}

REFERENCE_TIME CDemuxer::Duration() const
{
    if (!mContext)
        return 0;
    if (mContext->duration != AV_NOPTS_VALUE && mContext->duration > 0)
        return av_rescale_q(mContext->duration, AV_TIME_BASE_Q, kUnits);
    // Else the longest stream.
    REFERENCE_TIME longest = 0;
    for (unsigned i = 0; i < mContext->nb_streams; ++i)
    {
        const AVStream* stream = mContext->streams[i];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, kUnits));
    }
    return longest;
}

bool CDemuxer::ToTime(int64_t timestamp, AVRational timeBase, REFERENCE_TIME* time) const
{
    if (timestamp == AV_NOPTS_VALUE)
        return false;
    *time = av_rescale_q(timestamp, timeBase, kUnits) - av_rescale_q(mStart, AV_TIME_BASE_Q, kUnits);
    return true;
}

REFERENCE_TIME CDemuxer::ToDuration(int64_t duration, AVRational timeBase) const
{
    return duration > 0 ? av_rescale_q(duration, timeBase, kUnits) : 0;
}

int CDemuxer::Read(AVPacket* packet)
{
    if (!mContext)
        return AVERROR_EOF;
    mRead = true;
    for (;;)
    {
        const int result = av_read_frame(mContext, packet);
        if (result != AVERROR(EAGAIN))
            return result;
    }
}

bool CDemuxer::Seek(REFERENCE_TIME time)
{
    if (!mContext)
        return false;
    mRead = false;
    const int64_t target = mStart + av_rescale_q(std::max<REFERENCE_TIME>(time, 0), kUnits, AV_TIME_BASE_Q);
    if (av_seek_frame(mContext, -1, target, AVSEEK_FLAG_BACKWARD) >= 0)
        return true;
    // A container without an index may still go back to its start.
    if (time <= 0 && avformat_seek_file(mContext, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0)
        return true;
    return false;
}
