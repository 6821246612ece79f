#pragma once

#include "win32/Types.h"
#include "winkit/Export.h"

#include <string>

// A shared library loaded on first use. A failed load is never retried by the same object. A copy holds
// a reference of its own to the module, so each object frees only what it holds.
class WINKIT_API CLibrary
{
public:
    CLibrary();
    explicit CLibrary(const char* path);
    CLibrary(const CLibrary& other);
    CLibrary& operator=(const CLibrary& other);
    virtual ~CLibrary();

    // Loads the library by its path unless a module is held or a load was already attempted; true when
    // a module is held.
    virtual bool LoadLibraryA();

    // Replaces the path; loads nothing.
    void Load(const char* path);

protected:
    bool HoldsModule() const;

    std::string mPath;
    HMODULE mModule = nullptr; // values of 32 and below mean none
    bool mTried = false;

private:
    void CopyFrom(const CLibrary& other);
    void Free();
};
