#pragma once

// A movie file as the runtime reads it: one descriptor, read only at given positions, so that the
// demuxers of the movie's tracks and the media reads of several threads share it without a lock, and a
// file that is renamed or replaced after opening is still the file that was opened.

#include "quicktime/MacTypes.h"

#include <cstdint>
#include <memory>

struct AVFormatContext;
struct AVIOContext;

namespace quicktime
{
class CMovieFile
{
public:
    // fnfErr when there is no such file, ioErr when it cannot be read.
    static std::shared_ptr<CMovieFile> Open(const char* path, OSErr& error);
    ~CMovieFile();
    CMovieFile(const CMovieFile&) = delete;
    CMovieFile& operator=(const CMovieFile&) = delete;

    // Exactly size bytes at position; false when the file ends before them or a read fails.
    bool ReadAt(int64_t position, void* data, size_t size) const;
    int64_t GetSize() const { return mSize; }

private:
    explicit CMovieFile(int descriptor, int64_t size) : mDescriptor(descriptor), mSize(size) {}

    int mDescriptor;
    int64_t mSize;
};

// FFmpeg's QuickTime demuxer over a movie file, with a read position of its own.
class CDemuxer
{
public:
    // Null when the file holds no movie the demuxer can read.
    static std::unique_ptr<CDemuxer> Open(std::shared_ptr<const CMovieFile> file);
    ~CDemuxer();
    CDemuxer(const CDemuxer&) = delete;
    CDemuxer& operator=(const CDemuxer&) = delete;

    AVFormatContext* GetFormat() const { return mFormat; }

private:
    CDemuxer() = default;
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    std::shared_ptr<const CMovieFile> mFile;
    int64_t mPosition = 0;
    AVIOContext* mIo = nullptr;
    AVFormatContext* mFormat = nullptr;
};
} // namespace quicktime
