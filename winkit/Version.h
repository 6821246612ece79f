#pragma once

#include "winkit/Export.h"

// The version numbers of a file's version record: major, minor, build, revision. A file without a
// readable record gives 0.0.0.0.
class WINKIT_API CVersion
{
public:
    explicit CVersion(const char* file);
    virtual ~CVersion();

    // "%d.%d.%d.%d" and "%d.%d.%d" in corekit's string ring.
    char* GetVersionText() const;
    char* GetSimpleVersionText() const;

private:
    unsigned short mMajor = 0;
    unsigned short mMinor = 0;
    unsigned short mBuild = 0;
    unsigned short mRevision = 0;
};
