#include "winkit/Library.h"

#include "win32/Module.h"

#include <vector>

CLibrary::CLibrary() = default;

CLibrary::CLibrary(const char* path) : mPath(path ? path : "") {}

CLibrary::CLibrary(const CLibrary& other)
{
    CopyFrom(other);
}

CLibrary& CLibrary::operator=(const CLibrary& other)
{
    if (this != &other)
    {
        Free();
        CopyFrom(other);
    }
    return *this;
}

CLibrary::~CLibrary()
{
    Free();
}

bool CLibrary::LoadLibraryA()
{
    if (!HoldsModule() && !mTried)
    {
        mTried = true;
        mModule = ::LoadLibraryA(mPath.c_str());
    }
    return HoldsModule();
}

void CLibrary::Load(const char* path)
{
    mPath = path ? path : "";
}

bool CLibrary::HoldsModule() const
{
    return reinterpret_cast<UINT_PTR>(mModule) > 32;
}

void CLibrary::CopyFrom(const CLibrary& other)
{
    mPath = other.mPath;
    mTried = other.mTried;
    mModule = nullptr;
    if (!other.HoldsModule())
        return;
    // Loading the module's own file again takes a reference for this object.
    std::vector<char> file(4096);
    const DWORD length = GetModuleFileNameA(other.mModule, file.data(), DWORD(file.size()));
    if (length > 0 && length < file.size())
        mModule = ::LoadLibraryA(file.data());
}

void CLibrary::Free()
{
    if (HoldsModule())
        FreeLibrary(mModule);
    mModule = nullptr;
}
