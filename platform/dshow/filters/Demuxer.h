#pragma once

// One container opened by FFmpeg's demuxers, read through a CByteReader (FFmpeg's custom I/O), never by
// opening a path. Times are in 100-ns units from the container's start. Used by one thread at a time.
// Internal to the dshow library.

#include "dshow/filters/MediaFile.h"
#include "dshow/MediaTypes.h"

extern "C"
{
#include <libavformat/avformat.h>
}

class CDemuxer
{
public:
    CDemuxer() = default;
    ~CDemuxer();
    CDemuxer(const CDemuxer&) = delete;
    CDemuxer& operator=(const CDemuxer&) = delete;

    // Opens the container when it is one of the demuxers named (FFmpeg's short names; null: any).
    // VFW_E_UNKNOWN_FILE_TYPE when the bytes are no container of those, VFW_E_INVALID_FILE_FORMAT when
    // they are one but cannot be read. The reader must outlive the demuxer's use of it.
    HRESULT Open(CByteReader* reader, const char* const* formats);
    void Close();
    bool IsOpen() const { return mContext != nullptr; }

    const char* FormatName() const;
    int StreamCount() const;
    AVStream* Stream(int index) const;
    // The whole length; 0 when the container does not know it.
    REFERENCE_TIME Duration() const;
    // A stream timestamp as a time from the container's start; MAXLONGLONG-free: AV_NOPTS_VALUE stays
    // an unknown time (false).
    bool ToTime(int64_t timestamp, AVRational timeBase, REFERENCE_TIME* time) const;
    REFERENCE_TIME ToDuration(int64_t duration, AVRational timeBase) const;

    // The next packet of any stream: 0, AVERROR_EOF at the end, another negative error when the rest
    // cannot be read.
    int Read(AVPacket* packet);
    // Goes to the key frames at or before the time; false when the container cannot seek there.
    bool Seek(REFERENCE_TIME time);
    // Whether packets were read since opening or the last seek.
    bool HasRead() const { return mRead; }

private:
    static int ReadBytes(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekBytes(void* opaque, int64_t offset, int whence);

    CByteReader* mReader = nullptr;
    LONGLONG mPosition = 0;
    AVIOContext* mIo = nullptr;
    AVFormatContext* mContext = nullptr;
    int64_t mStart = 0; // AV_TIME_BASE units
    bool mRead = false;
};
