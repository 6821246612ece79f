#pragma once

#include "win32/Types.h"
#include "winkit/Export.h"

// A date and time: 100 ns units since 1 January 1601, UTC.
class WINKIT_API CDateTime
{
public:
    // The current system time.
    CDateTime();
    CDateTime(LONGLONG time);
    CDateTime(const CDateTime& other);
    CDateTime& operator=(const CDateTime& other);
    virtual ~CDateTime();

    void Now();
    // That day at 00:00:00.000 UTC; a date that does not exist leaves the value unchanged.
    void SetDate(unsigned short year, unsigned short month, unsigned short day);
    void GetDate(unsigned short& year, unsigned short& month, unsigned short& day) const;
    unsigned short GetYear() const;
    unsigned short GetMonth() const;
    unsigned short GetDay() const;
    LONGLONG GetTime() const;

    CDateTime operator+(const CDateTime& other) const;
    CDateTime operator-(const CDateTime& other) const;
    bool operator>(const CDateTime& other) const;
    bool operator<(const CDateTime& other) const;

private:
    LONGLONG mTime = 0;
};
