#pragma once

// A file that replaces its target only once it is complete: the bytes go to a new file beside the target
// (".<name>.<pid>-<n>.part"), which takes the target's name when Finish has flushed it to the disk. Until
// then an existing file of the target's name stays as it was, whether the writing is abandoned, fails or
// the process dies. Not locked: its owner serialises the calls. Internal to the library.

#include "win32/Types.h"

#include <string>

class CReplacingFile
{
public:
    CReplacingFile() = default;
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // A new file beside the target (an earlier one is abandoned); the folder must exist.
    HRESULT Open(const std::string& target);
    bool IsOpen() const { return mFile >= 0; }
    HRESULT WriteAt(LONGLONG position, const BYTE* data, LONG length);
    // The bytes written at the end of the file so far.
    LONGLONG End() const { return mEnd; }
    // Flushed to the disk and renamed over the target.
    HRESULT Finish();
    // Closes and removes the new file; the target is untouched.
    void Abandon();

    // A write error's result.
    static HRESULT FromErrno(int error);

private:
    int mFile = -1;
    std::string mTarget;
    std::string mTemporary;
    LONGLONG mEnd = 0;
};
