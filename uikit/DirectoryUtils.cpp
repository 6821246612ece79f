#include "uikit/DirectoryUtils.h"

#include "win32/File.h"
#include "win32/Module.h"

#include <unistd.h>
#include <vector>

CString UDirectoryUtils::GetAppDirectory()
{
    // Grown until the whole name fits: a folder is never cut.
    std::vector<char> buffer(1024);
    for (;;)
    {
        DWORD length = ::GetModuleFileName(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size() - 1 || buffer.size() >= (1u << 20))
            break;
        buffer.resize(buffer.size() * 2);
    }
    CString path(buffer.data());
    int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Left(slash + 1) : CString("./");
}

CString UDirectoryUtils::GetAppSubDirectory(const char* name)
{
    return GetAppDirectory() + (name ? name : "") + "/";
}

bool UDirectoryUtils::Exist(const char* folder)
{
    if (!folder || !*folder)
        return false;
    // The folder could be made the current one: it is a folder and may be entered. The current folder
    // itself is left alone, as other threads depend on it.
    DWORD attributes = ::GetFileAttributes(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           ::access(folder, X_OK) == 0;
}

bool UDirectoryUtils::CreateDirectoryA(const char* folder)
{
    CString path(folder ? folder : "");
    if (path.GetLength() > 1 && path.Right(1) == "/")
        path = path.Left(path.GetLength() - 1);
    if (path.IsEmpty())
        return false;
    return ::CreateDirectoryA(path, nullptr) != FALSE;
}

bool UDirectoryUtils::CreateDirectoryIfNotExist(const char* folder)
{
    CString path(folder ? folder : "");
    // "a/b/" names the folder "a/b".
    while (path.GetLength() > 1 && path.Right(1) == "/")
        path = path.Left(path.GetLength() - 1);
    if (Exist(path))
        return true;
    int slash = path.ReverseFind('/');
    if (slash < 0)
        return false;
    CString parent = slash == 0 ? CString("/") : path.Left(slash);
    if (!CreateDirectoryIfNotExist(parent))
        return false;
    return CreateDirectoryA(path);
}

bool UDirectoryUtils::EstablishPath(const char* filePath)
{
    CString path(filePath ? filePath : "");
    int slash = path.ReverseFind('/');
    if (slash < 0)
        return false;
    return CreateDirectoryIfNotExist(slash == 0 ? CString("/") : path.Left(slash));
}
