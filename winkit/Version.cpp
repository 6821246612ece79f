#include "winkit/Version.h"

#include "corekit/StringBuffer.h"
#include "win32/Version.h"

#include <cstdio>
#include <vector>

CVersion::CVersion(const char* file)
{
    DWORD handle = 0;
    const DWORD size = file ? GetFileVersionInfoSizeA(file, &handle) : 0;
    if (size == 0)
        return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(file, handle, size, block.data()))
        return;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return;
    mMajor = HIWORD(info->dwFileVersionMS);
    mMinor = LOWORD(info->dwFileVersionMS);
    mBuild = HIWORD(info->dwFileVersionLS);
    mRevision = LOWORD(info->dwFileVersionLS);
}

CVersion::~CVersion() = default;

char* CVersion::GetVersionText() const
{
    char* text = UStringBuffer::Reserve(128);
    snprintf(text, 128, "%d.%d.%d.%d", mMajor, mMinor, mBuild, mRevision);
    return text;
}

char* CVersion::GetSimpleVersionText() const
{
    char* text = UStringBuffer::Reserve(128);
    snprintf(text, 128, "%d.%d.%d", mMajor, mMinor, mBuild);
    return text;
}
