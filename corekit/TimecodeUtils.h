#pragma once

#include "corekit/Export.h"

// Time texts of the playback bars and batch lists; the caller supplies the output buffer.
class COREKIT_API UTimecodeUtils
{
public:
    // hh:mm:ss.ff with frames in thirtieths of a second.
    static void Format(double seconds, char* out);
    // hh:mm:ss.
    static void FormatShort(double seconds, char* out);
    static void FormatTimecode(unsigned short h, unsigned short m, unsigned short s, unsigned short f,
                               bool dot, char* out);
    static void FormatTimecode(unsigned short h, unsigned short m, unsigned short s, char* out);
};
