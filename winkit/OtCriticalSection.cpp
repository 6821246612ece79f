#include "winkit/OtCriticalSection.h"

COtCriticalSection::COtCriticalSection()
{
    InitializeCriticalSection(&mSection);
}

COtCriticalSection::~COtCriticalSection()
{
    DeleteCriticalSection(&mSection);
}

int COtCriticalSection::Lock()
{
    EnterCriticalSection(&mSection);
    return 1;
}

int COtCriticalSection::Unlock()
{
    LeaveCriticalSection(&mSection);
    return 1;
}

COtSingleLock::COtSingleLock(COtCriticalSection& section) : mSection(&section)
{
    mSection->Lock();
}

COtSingleLock::~COtSingleLock()
{
    mSection->Unlock();
}
