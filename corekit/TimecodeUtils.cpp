#include "corekit/TimecodeUtils.h"

#include <cstdio>

namespace
{
// Two digits below 10, all digits otherwise (hours above 99 print in full). Returns the end.
char* Field(char* out, unsigned short v)
{
    return out + std::sprintf(out, v < 10 ? "0%d" : "%d", v);
}

void Split(double seconds, unsigned short& h, unsigned short& m, unsigned short& s, long long& whole)
{
    whole = static_cast<long long>(seconds);
    h = static_cast<unsigned short>(whole / 3600);
    m = static_cast<unsigned short>((whole - 3600 * static_cast<long long>(h)) / 60);
    s = static_cast<unsigned short>(whole % 60);
}
} // namespace

void UTimecodeUtils::Format(double seconds, char* out)
{
    unsigned short h, m, s;
    long long whole;
    Split(seconds, h, m, s, whole);
    const auto frames = static_cast<unsigned short>((seconds - static_cast<double>(whole)) / (1.0 / 30.0));
    FormatTimecode(h, m, s, frames, true, out);
}

void UTimecodeUtils::FormatShort(double seconds, char* out)
{
    unsigned short h, m, s;
    long long whole;
    Split(seconds, h, m, s, whole);
    FormatTimecode(h, m, s, out);
}

void UTimecodeUtils::FormatTimecode(unsigned short h, unsigned short m, unsigned short s, unsigned short f,
                                    bool dot, char* out)
{
    out = Field(out, h);
    *out++ = ':';
    out = Field(out, m);
    *out++ = ':';
    out = Field(out, s);
    *out++ = dot ? '.' : ',';
    Field(out, f);
}

void UTimecodeUtils::FormatTimecode(unsigned short h, unsigned short m, unsigned short s, char* out)
{
    out = Field(out, h);
    *out++ = ':';
    out = Field(out, m);
    *out++ = ':';
    Field(out, s);
}
