#include "winkit/DateTime.h"

#include "win32/Time.h"

namespace
{
FILETIME ToFileTime(LONGLONG time)
{
    const ULONGLONG value = ULONGLONG(time);
    return FILETIME{DWORD(value), DWORD(value >> 32)};
}

// The calendar fields of the value, all 0 for a value no calendar date has.
SYSTEMTIME Fields(LONGLONG time)
{
    SYSTEMTIME fields{};
    const FILETIME fileTime = ToFileTime(time);
    if (!FileTimeToSystemTime(&fileTime, &fields))
        fields = SYSTEMTIME{};
    return fields;
}
} // namespace

CDateTime::CDateTime()
{
    Now();
}

CDateTime::CDateTime(LONGLONG time) : mTime(time) {}

CDateTime::CDateTime(const CDateTime& other) = default;

CDateTime& CDateTime::operator=(const CDateTime& other) = default;

CDateTime::~CDateTime() = default;

void CDateTime::Now()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    mTime = LONGLONG((ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

void CDateTime::SetDate(unsigned short year, unsigned short month, unsigned short day)
{
    SYSTEMTIME fields{};
    fields.wYear = year;
    fields.wMonth = month;
    fields.wDay = day;
    FILETIME fileTime;
    if (SystemTimeToFileTime(&fields, &fileTime))
        mTime = LONGLONG((ULONGLONG(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
}

void CDateTime::GetDate(unsigned short& year, unsigned short& month, unsigned short& day) const
{
    const SYSTEMTIME fields = Fields(mTime);
    year = fields.wYear;
    month = fields.wMonth;
    day = fields.wDay;
}

unsigned short CDateTime::GetYear() const
{
    return Fields(mTime).wYear;
}

unsigned short CDateTime::GetMonth() const
{
    return Fields(mTime).wMonth;
}

unsigned short CDateTime::GetDay() const
{
    return Fields(mTime).wDay;
}

LONGLONG CDateTime::GetTime() const
{
    return mTime;
}

// Sums and differences wrap as 64-bit values do, without signed overflow.
CDateTime CDateTime::operator+(const CDateTime& other) const
{
    return CDateTime(LONGLONG(ULONGLONG(mTime) + ULONGLONG(other.mTime)));
}

CDateTime CDateTime::operator-(const CDateTime& other) const
{
    return CDateTime(LONGLONG(ULONGLONG(mTime) - ULONGLONG(other.mTime)));
}

bool CDateTime::operator>(const CDateTime& other) const
{
    return mTime > other.mTime;
}

bool CDateTime::operator<(const CDateTime& other) const
{
    return mTime < other.mTime;
}
