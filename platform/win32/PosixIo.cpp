#include "win32/PosixIo.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool UPosixIo::ReadAll(int file, std::string& text)
{
    text.clear();
    char buffer[65536];
    for (;;)
    {
        const ssize_t count = ::read(file, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        text.append(buffer, static_cast<size_t>(count));
    }
}

bool UPosixIo::WriteAll(int file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t count = ::write(file, bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

std::string UPosixIo::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

UPosixIo::SReplaced UPosixIo::ReplaceFile(const std::string& path, const std::string& temporary,
                                          const std::string& text, const SNewFile& how)
{
    SReplaced result;
    const int file = ::open(temporary.c_str(),
                            O_WRONLY | O_CREAT | (how.exclusive ? O_EXCL : O_TRUNC) | O_CLOEXEC, how.mode);
    if (file < 0)
    {
        result.failed = kReplaceOpening;
        result.error = errno;
        return result;
    }
    if (how.keepMode)
    {
        struct stat old;
        if (::stat(path.c_str(), &old) == 0)
            ::fchmod(file, old.st_mode & 07777);
    }
    if (!WriteAll(file, text) || ::fsync(file) != 0)
    {
        result.failed = kReplaceWriting;
        result.error = errno;
        ::close(file);
        ::unlink(temporary.c_str());
        return result;
    }
    result.statusKnown = ::fstat(file, &result.status) == 0;
    ::close(file);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        result.failed = kReplaceRenaming;
        result.error = errno;
        ::unlink(temporary.c_str());
        return result;
    }
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return result;
}
