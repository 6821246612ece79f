#pragma once

// CRefTime: a stream time in 100-nanosecond units with millisecond helpers.

#include "dshow/MediaTypes.h"

class CRefTime
{
public:
    REFERENCE_TIME m_time = 0;

    CRefTime() = default;
    // Milliseconds.
    CRefTime(LONG milliseconds) : m_time(REFERENCE_TIME(milliseconds) * MILLISECONDS) {}
    CRefTime(REFERENCE_TIME time) : m_time(time) {}

    operator REFERENCE_TIME() const { return m_time; }
    CRefTime& operator=(const REFERENCE_TIME& time)
    {
        m_time = time;
        return *this;
    }
    CRefTime& operator+=(const CRefTime& time)
    {
        m_time += time.m_time;
        return *this;
    }
    CRefTime& operator-=(const CRefTime& time)
    {
        m_time -= time.m_time;
        return *this;
    }

    LONG Millisecs() const { return LONG(m_time / MILLISECONDS); }
    REFERENCE_TIME GetUnits() const { return m_time; }
};

inline LONGLONG MILLISECONDS_TO_100NS_UNITS(LONGLONG milliseconds)
{
    return milliseconds * MILLISECONDS;
}
