#include "winkit/FileUtils.h"

#include "corekit/StringBuffer.h"
#include "win32/Error.h"
#include "win32/File.h"

#include <cstring>
#include <string>

namespace
{
// A result that does not fit the ring whole is given as "", never cut: a cut path names another file.
char* RingText(const std::string& text)
{
    return UStringBuffer::Text(text.size() < UStringBuffer::kSize ? text.c_str() : "");
}

// In UTF-8 the bytes of '.' and '/' never occur inside a multi-byte character, so a byte search is a
// character search.
const char* LastSlash(const char* path)
{
    return strrchr(path, '/');
}
} // namespace

char* UFileUtils::GetFileExtension(const char* path)
{
    if (!path)
        return UStringBuffer::Text("");
    const char* dot = strrchr(path, '.');
    if (!dot || (LastSlash(path) && LastSlash(path) > dot))
        return UStringBuffer::Text("");
    return RingText(dot + 1);
}

char* UFileUtils::GetFileNameOnly(const char* path)
{
    if (!path)
        return UStringBuffer::Text("");
    const char* slash = LastSlash(path);
    return RingText(slash ? slash + 1 : path);
}

char* UFileUtils::GetPathOnly(const char* path)
{
    if (!path)
        return UStringBuffer::Text("");
    const char* slash = LastSlash(path);
    return RingText(slash ? std::string(path, slash) : std::string(path));
}

char* UFileUtils::ReplaceExtension(const char* path, const char* extension)
{
    if (!path || !*path)
        return UStringBuffer::Text("");
    std::string result(path);
    const size_t nameStart = result.find_last_of('/') == std::string::npos ? 0 : result.find_last_of('/') + 1;
    const size_t dot = result.find_last_of('.');
    if (dot != std::string::npos && dot >= nameStart)
        result.erase(dot);
    if (extension && *extension)
    {
        if (*extension != '.')
            result += '.';
        result += extension;
    }
    return RingText(result);
}

void UFileUtils::DeleteFileA(const char* path)
{
    if (path)
        ::DeleteFileA(path);
}

bool UFileUtils::FileExist(const char* path)
{
    if (!path)
        return false;
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
