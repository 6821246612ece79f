#include "win32/Error.h"

#include <cerrno>

namespace
{
thread_local DWORD tLastError = ERROR_SUCCESS;
}

extern "C" DWORD WINAPI GetLastError()
{
    return tLastError;
}

extern "C" void WINAPI SetLastError(DWORD error)
{
    tLastError = error;
}

DWORD Win32ErrorFromErrno(int error)
{
    switch (error)
    {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EISDIR:
            return ERROR_DIRECTORY;
        case EBUSY:
            return ERROR_BUSY;
        case EPIPE:
            return ERROR_BROKEN_PIPE;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EIO:
            return ERROR_GEN_FAILURE;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case ENOSYS:
            return ERROR_CALL_NOT_IMPLEMENTED;
        case ENOTSUP:
            return ERROR_NOT_SUPPORTED;
        default:
            return ERROR_INVALID_FUNCTION;
    }
}

DWORD SetLastErrorFromErrno()
{
    const DWORD error = Win32ErrorFromErrno(errno);
    SetLastError(error);
    return error;
}
