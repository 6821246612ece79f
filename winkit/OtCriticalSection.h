#pragma once

#include "win32/Sync.h"
#include "winkit/Export.h"

// A re-entrant lock over a critical section. Not copyable: the section is the lock.
class WINKIT_API COtCriticalSection
{
public:
    COtCriticalSection();
    COtCriticalSection(const COtCriticalSection&) = delete;
    COtCriticalSection& operator=(const COtCriticalSection&) = delete;
    virtual ~COtCriticalSection();

    // Both return 1.
    int Lock();
    int Unlock();

private:
    CRITICAL_SECTION mSection;
};

// Holds a section from construction to destruction.
class WINKIT_API COtSingleLock
{
public:
    explicit COtSingleLock(COtCriticalSection& section);
    COtSingleLock(const COtSingleLock&) = delete;
    COtSingleLock& operator=(const COtSingleLock&) = delete;
    virtual ~COtSingleLock();

private:
    COtCriticalSection* mSection;
};
