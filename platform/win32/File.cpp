#include "win32/File.h"

#include "win32/Error.h"
#include "win32/KernelObject.h"
#include "win32/PosixIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
class CFile : public CKernelObject
{
public:
    CFile(int descriptor, bool overlapped) : mDescriptor(descriptor), mOverlapped(overlapped) {}
    ~CFile() override { close(mDescriptor); }

    const int mDescriptor;
    const bool mOverlapped;
};

class CFind : public CKernelObject
{
public:
    std::vector<WIN32_FIND_DATAA> mEntries;
    size_t mNext = 1;
};

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing file (its folder exists) from a missing folder on the way.
DWORD SetLastErrorForPath(const char* path, int error)
{
    DWORD code = Win32ErrorFromErrno(error);
    if (error == ENOENT)
        code = (*path && IsFolder(UPosixIo::FolderOf(path))) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    SetLastError(code);
    return code;
}

FILETIME FileTimeFrom(const timespec& time)
{
    const LONGLONG ticks = 116444736000000000LL + LONGLONG(time.tv_sec) * 10000000LL + time.tv_nsec / 100;
    const ULONGLONG value = ticks < 0 ? 0 : ULONGLONG(ticks);
    return FILETIME{DWORD(value), DWORD(value >> 32)};
}

bool IsHiddenName(const char* name)
{
    return name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

DWORD AttributesOf(const struct stat& info, const char* name)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(name))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

const char* NameOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void FillFindData(const std::string& name, const struct stat& info, WIN32_FIND_DATAA& data)
{
    memset(&data, 0, sizeof(data));
    data.dwFileAttributes = AttributesOf(info, name.c_str());
    data.ftCreationTime = FileTimeFrom(info.st_ctim);
    data.ftLastAccessTime = FileTimeFrom(info.st_atim);
    data.ftLastWriteTime = FileTimeFrom(info.st_mtim);
    if (!S_ISDIR(info.st_mode))
    {
        data.nFileSizeHigh = DWORD(ULONGLONG(info.st_size) >> 32);
        data.nFileSizeLow = DWORD(info.st_size);
    }
    const size_t length = std::min(name.size(), sizeof(data.cFileName) - 1);
    memcpy(data.cFileName, name.data(), length);
}

bool HasWildcards(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

// '*' matches any run of characters, '?' one character (one UTF-8 sequence); case matters, as in paths.
bool Matches(const char* pattern, const char* name)
{
    while (*pattern)
    {
        if (*pattern == '*')
        {
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            for (const char* rest = name; *rest; ++rest)
            {
                if (Matches(pattern, rest))
                    return true;
            }
            return false;
        }
        if (!*name)
            return false;
        if (*pattern == '?')
        {
            ++name;
            while ((static_cast<unsigned char>(*name) & 0xC0) == 0x80)
                ++name;
            ++pattern;
            continue;
        }
        if (*pattern != *name)
            return false;
        ++pattern;
        ++name;
    }
    return !*name;
}

std::shared_ptr<CFile> FileFor(HANDLE handle)
{
    return UKernelObjects::FindAs<CFile>(handle);
}

LONGLONG OffsetOf(const OVERLAPPED& overlapped)
{
    return LONGLONG((ULONGLONG(overlapped.OffsetHigh) << 32) | overlapped.Offset);
}

void Complete(OVERLAPPED& overlapped, DWORD bytes)
{
    overlapped.Internal = 0;
    overlapped.InternalHigh = bytes;
    if (overlapped.hEvent)
        SetEvent(overlapped.hEvent);
}

// Copies a regular file to a new name that must not exist; used to move a file across file systems.
bool CopyToNewFile(const char* from, const char* to)
{
    const int source = open(from, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat info;
    fstat(source, &info);
    const int target = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (target < 0)
    {
        const int error = errno;
        close(source);
        errno = error;
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = read(source, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        ok = UPosixIo::WriteAll(target, buffer, size_t(got));
        if (!ok)
            break;
    }
    const int error = errno;
    ok = ok && fsync(target) == 0;
    close(source);
    if (close(target) != 0)
        ok = false;
    if (!ok)
    {
        unlink(to);
        errno = error != 0 ? error : EIO;
    }
    return ok;
}
} // namespace

extern "C"
{

    HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                              DWORD flagsAndAttributes, HANDLE)
    {
        if (!path)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        if (!*path)
        {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        int flags = O_CLOEXEC;
        const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
        if (read && write)
            flags |= O_RDWR;
        else if (write)
            flags |= O_WRONLY;
        else if (read)
            flags |= O_RDONLY;
        else
            flags |= O_PATH;

        bool existed = false;
        int descriptor = -1;
        switch (disposition)
        {
            case CREATE_NEW:
                descriptor = open(path, flags | O_CREAT | O_EXCL, 0666);
                if (descriptor < 0 && errno == EEXIST)
                {
                    SetLastError(ERROR_FILE_EXISTS);
                    return INVALID_HANDLE_VALUE;
                }
                break;
            case CREATE_ALWAYS:
            case OPEN_ALWAYS:
                descriptor = open(path, flags | O_CREAT | O_EXCL, 0666);
                if (descriptor < 0 && errno == EEXIST)
                {
                    existed = true;
                    descriptor = open(path, flags | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
                }
                break;
            case OPEN_EXISTING:
                descriptor = open(path, flags);
                break;
            case TRUNCATE_EXISTING:
                descriptor = open(path, flags | O_TRUNC);
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
        }
        if (descriptor < 0)
        {
            if (errno == EISDIR)
                SetLastError(ERROR_ACCESS_DENIED);
            else
                SetLastErrorForPath(path, errno);
            return INVALID_HANDLE_VALUE;
        }
        struct stat info;
        if (fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) &&
            !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS))
        {
            close(descriptor);
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE handle = UKernelObjects::Insert(
            std::make_shared<CFile>(descriptor, (flagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0));
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return handle;
    }

    BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped)
    {
        if (read)
            *read = 0;
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
            return FALSE;
        if ((!buffer && toRead > 0) || (file->mOverlapped && !overlapped) || (!read && !overlapped))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        LONGLONG offset = overlapped ? OffsetOf(*overlapped) : -1;
        DWORD done = 0;
        while (done < toRead)
        {
            char* at = static_cast<char*>(buffer) + done;
            const ssize_t got = offset >= 0 ? pread(file->mDescriptor, at, toRead - done, offset + done)
                                            : ::read(file->mDescriptor, at, toRead - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
            {
                SetLastErrorFromErrno();
                return FALSE;
            }
            if (got == 0)
                break;
            done += DWORD(got);
        }
        if (overlapped && !file->mOverlapped)
            lseek(file->mDescriptor, offset + done, SEEK_SET);
        if (read)
            *read = done;
        if (overlapped)
        {
            if (file->mOverlapped && done == 0 && toRead > 0)
            {
                SetLastError(ERROR_HANDLE_EOF);
                return FALSE;
            }
            Complete(*overlapped, done);
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                          LPOVERLAPPED overlapped)
    {
        if (written)
            *written = 0;
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
            return FALSE;
        if ((!buffer && toWrite > 0) || (file->mOverlapped && !overlapped) || (!written && !overlapped))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const LONGLONG offset = overlapped ? OffsetOf(*overlapped) : -1;
        DWORD done = 0;
        while (done < toWrite)
        {
            const char* at = static_cast<const char*>(buffer) + done;
            const ssize_t put = offset >= 0 ? pwrite(file->mDescriptor, at, toWrite - done, offset + done)
                                            : write(file->mDescriptor, at, toWrite - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
            {
                if (written)
                    *written = done;
                SetLastErrorFromErrno();
                return FALSE;
            }
            done += DWORD(put);
        }
        if (overlapped && !file->mOverlapped)
            lseek(file->mDescriptor, offset + done, SEEK_SET);
        if (written)
            *written = done;
        if (overlapped)
            Complete(*overlapped, done);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    BOOL WINAPI WriteFileEx(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPOVERLAPPED overlapped,
                            LPOVERLAPPED_COMPLETION_ROUTINE routine)
    {
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
            return FALSE;
        if (!overlapped || !routine || (!buffer && toWrite > 0))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const LONGLONG offset = OffsetOf(*overlapped);
        DWORD done = 0;
        DWORD error = ERROR_SUCCESS;
        while (done < toWrite)
        {
            const ssize_t put = pwrite(file->mDescriptor, static_cast<const char*>(buffer) + done,
                                       toWrite - done, offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
            {
                // Nothing written: the write did not start. Part of it written: the routine reports the
                // error.
                if (done == 0)
                {
                    SetLastErrorFromErrno();
                    return FALSE;
                }
                error = Win32ErrorFromErrno(errno);
                break;
            }
            done += DWORD(put);
        }
        overlapped->Internal = error;
        overlapped->InternalHigh = done;
        UKernelObjects::QueueCompletion([routine, error, done, overlapped]
                                        { routine(error, done, overlapped); });
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, LPLONG distanceHigh, DWORD method)
    {
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
            return INVALID_SET_FILE_POINTER;
        const LONGLONG move = distanceHigh
                                  ? LONGLONG((ULONGLONG(DWORD(*distanceHigh)) << 32) | DWORD(distance))
                                  : LONGLONG(distance);
        LONGLONG base = 0;
        if (method == FILE_CURRENT)
            base = lseek(file->mDescriptor, 0, SEEK_CUR);
        else if (method == FILE_END)
        {
            struct stat info;
            base = fstat(file->mDescriptor, &info) == 0 ? LONGLONG(info.st_size) : -1;
        }
        else if (method != FILE_BEGIN)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
        if (base < 0)
        {
            SetLastErrorFromErrno();
            return INVALID_SET_FILE_POINTER;
        }
        const LONGLONG target = base + move;
        if (target < 0)
        {
            SetLastError(ERROR_NEGATIVE_SEEK);
            return INVALID_SET_FILE_POINTER;
        }
        if (!distanceHigh && target > LONGLONG(0xFFFFFFFE))
        {
            // Without a high part the position must fit the low one.
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
        if (lseek(file->mDescriptor, target, SEEK_SET) < 0)
        {
            SetLastErrorFromErrno();
            return INVALID_SET_FILE_POINTER;
        }
        if (distanceHigh)
            *distanceHigh = LONG(ULONGLONG(target) >> 32);
        SetLastError(ERROR_SUCCESS);
        return DWORD(target);
    }

    DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh)
    {
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
            return INVALID_FILE_SIZE;
        struct stat info;
        if (fstat(file->mDescriptor, &info) != 0)
        {
            SetLastErrorFromErrno();
            return INVALID_FILE_SIZE;
        }
        if (sizeHigh)
            *sizeHigh = DWORD(ULONGLONG(info.st_size) >> 32);
        SetLastError(ERROR_SUCCESS);
        return DWORD(info.st_size);
    }

    DWORD WINAPI GetFileAttributesA(LPCSTR path)
    {
        if (!path)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_FILE_ATTRIBUTES;
        }
        struct stat info;
        if (stat(path, &info) != 0)
        {
            SetLastErrorForPath(path, errno);
            return INVALID_FILE_ATTRIBUTES;
        }
        return AttributesOf(info, NameOf(path));
    }

    BOOL WINAPI DeleteFileA(LPCSTR path)
    {
        if (!path)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        struct stat info;
        if (lstat(path, &info) == 0 && S_ISDIR(info.st_mode))
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (unlink(path) != 0)
        {
            SetLastErrorForPath(path, errno);
            return FALSE;
        }
        return TRUE;
    }

    BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
    {
        if (!path)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (mkdir(path, 0777) != 0)
        {
            if (errno == ENOENT)
                SetLastError(ERROR_PATH_NOT_FOUND);
            else
                SetLastErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    }

    BOOL WINAPI MoveFileA(LPCSTR existing, LPCSTR newName)
    {
        if (!existing || !newName)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        int result = renameat2(AT_FDCWD, existing, AT_FDCWD, newName, RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS))
        {
            // The file system cannot refuse to replace by itself.
            struct stat info;
            if (lstat(newName, &info) == 0)
            {
                SetLastError(ERROR_ALREADY_EXISTS);
                return FALSE;
            }
            result = rename(existing, newName);
        }
        if (result != 0 && errno == EXDEV)
        {
            struct stat info;
            if (lstat(existing, &info) != 0)
            {
                SetLastErrorForPath(existing, errno);
                return FALSE;
            }
            if (!S_ISREG(info.st_mode))
            {
                SetLastError(ERROR_NOT_SAME_DEVICE);
                return FALSE;
            }
            if (!CopyToNewFile(existing, newName))
            {
                SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : Win32ErrorFromErrno(errno));
                return FALSE;
            }
            result = unlink(existing);
        }
        if (result != 0)
        {
            if (errno == EEXIST || errno == ENOTEMPTY)
                SetLastError(ERROR_ALREADY_EXISTS);
            else
                SetLastErrorForPath(existing, errno);
            return FALSE;
        }
        return TRUE;
    }

    HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
    {
        if (!pattern || !data)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        const std::string full(pattern);
        const size_t slash = full.find_last_of('/');
        const std::string folder =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
        std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
        if (namePattern.empty())
        {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (namePattern == "*.*")
            namePattern = "*";

        auto find = std::make_shared<CFind>();
        auto add = [&](const std::string& name)
        {
            const std::string entry = folder + "/" + name;
            struct stat info;
            if (stat(entry.c_str(), &info) != 0 && lstat(entry.c_str(), &info) != 0)
                return;
            find->mEntries.emplace_back();
            FillFindData(name, info, find->mEntries.back());
        };
        if (!HasWildcards(namePattern))
        {
            struct stat info;
            if (stat(full.c_str(), &info) != 0 && lstat(full.c_str(), &info) != 0)
            {
                SetLastErrorForPath(pattern, errno);
                return INVALID_HANDLE_VALUE;
            }
            add(namePattern);
        }
        else
        {
            DIR* listing = opendir(folder.c_str());
            if (!listing)
            {
                SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                                 : Win32ErrorFromErrno(errno));
                return INVALID_HANDLE_VALUE;
            }
            std::vector<std::string> names;
            while (dirent* entry = readdir(listing))
            {
                if (Matches(namePattern.c_str(), entry->d_name))
                    names.emplace_back(entry->d_name);
            }
            closedir(listing);
            std::sort(names.begin(), names.end());
            for (const std::string& name : names)
                add(name);
        }
        if (find->mEntries.empty())
        {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        *data = find->mEntries.front();
        return UKernelObjects::Insert(find);
    }

    BOOL WINAPI FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
    {
        std::shared_ptr<CFind> find = UKernelObjects::FindAs<CFind>(handle);
        if (!find)
            return FALSE;
        if (!data)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (find->mNext >= find->mEntries.size())
        {
            SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
        *data = find->mEntries[find->mNext++];
        return TRUE;
    }

    BOOL WINAPI FindClose(HANDLE handle)
    {
        if (!UKernelObjects::FindAs<CFind>(handle))
            return FALSE;
        return UKernelObjects::Remove(handle) ? TRUE : FALSE;
    }

    BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags)
    {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
        {
            if (!MoveFileA(existing, newName))
                return FALSE;
        }
        else
        {
            if (!existing || !newName)
            {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            if (rename(existing, newName) != 0)
            {
                if (errno == EXDEV)
                    SetLastError(ERROR_NOT_SAME_DEVICE);
                else
                    SetLastErrorForPath(existing, errno);
                return FALSE;
            }
        }
        if (flags & MOVEFILE_WRITE_THROUGH)
        {
            // The rename lasts once the folder that holds the new name is on the disk.
            const int folder = open(UPosixIo::FolderOf(newName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0)
            {
                fsync(folder);
                close(folder);
            }
        }
        return TRUE;
    }

    BOOL WINAPI FlushFileBuffers(HANDLE handle)
    {
        std::shared_ptr<CFile> file = FileFor(handle);
        if (!file)
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (fsync(file->mDescriptor) != 0)
        {
            SetLastErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    }
}
