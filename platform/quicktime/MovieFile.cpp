#include "quicktime/MovieFile.h"

extern "C"
{
#include <libavformat/avformat.h>
}

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quicktime
{
std::shared_ptr<CMovieFile> CMovieFile::Open(const char* path, OSErr& error)
{
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = errno == ENOENT || errno == ENOTDIR ? fnfErr : ioErr;
        return nullptr;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        close(descriptor);
        error = ioErr;
        return nullptr;
    }
    error = noErr;
    return std::shared_ptr<CMovieFile>(new CMovieFile(descriptor, status.st_size));
}

CMovieFile::~CMovieFile()
{
    close(mDescriptor);
}

bool CMovieFile::ReadAt(int64_t position, void* data, size_t size) const
{
    char* next = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t read = pread(mDescriptor, next, size, position);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        next += read;
        position += read;
        size -= size_t(read);
    }
    return true;
}

std::unique_ptr<CDemuxer> CDemuxer::Open(std::shared_ptr<const CMovieFile> file)
{
    constexpr int kBufferSize = 64 * 1024;
    std::unique_ptr<CDemuxer> demuxer(new CDemuxer);
    demuxer->mFile = std::move(file);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return nullptr;
    demuxer->mIo = avio_alloc_context(buffer, kBufferSize, 0, demuxer.get(), &Read, nullptr, &Seek);
    if (!demuxer->mIo)
    {
        av_free(buffer);
        return nullptr;
    }
    demuxer->mFormat = avformat_alloc_context();
    if (!demuxer->mFormat)
        return nullptr;
    demuxer->mFormat->pb = demuxer->mIo;
    demuxer->mFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only QuickTime movies: another container is not a movie, whatever FFmpeg could make of it.
    const AVInputFormat* mov = av_find_input_format("mov");
    if (avformat_open_input(&demuxer->mFormat, nullptr, mov, nullptr) < 0)
    {
        demuxer->mFormat = nullptr; // freed by the failed open
        return nullptr;
    }
    return demuxer;
}

CDemuxer::~CDemuxer()
{
    if (mFormat)
        avformat_close_input(&mFormat);
    if (mIo)
    {
        av_freep(&mIo->buffer);
        avio_context_free(&mIo);
    }
}

int CDemuxer::Read(void* opaque, uint8_t* buffer, int size)
{
    auto* demuxer = static_cast<CDemuxer*>(opaque);
    const int64_t left = demuxer->mFile->GetSize() - demuxer->mPosition;
    if (left <= 0)
        return AVERROR_EOF;
    const int wanted = int(std::min<int64_t>(size, left));
    if (!demuxer->mFile->ReadAt(demuxer->mPosition, buffer, size_t(wanted)))
        return AVERROR(EIO);
    demuxer->mPosition += wanted;
    return wanted;
}

int64_t CDemuxer::Seek(void* opaque, int64_t offset, int whence)
{
    auto* demuxer = static_cast<CDemuxer*>(opaque);
    const int64_t size = demuxer->mFile->GetSize();
    switch (whence & ~AVSEEK_FORCE)
    {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += demuxer->mPosition;
            break;
        case SEEK_END:
            offset += size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    demuxer->mPosition = offset;
    return offset;
}
} // namespace quicktime
