#pragma once

// The sample rates the audio controllers name, with their texts.

#include "win32/Types.h"

struct SAudioRateText
{
    ULONG rate;
    const char* text;
};

class UAudioTexts
{
public:
    // The nine rates in ascending order, 12000 Hz among them.
    static const SAudioRateText kRates[9];
    // The text of a rate of the table, or null.
    static const char* FindRateText(ULONG rate);
    // The rate of a text of the table (exactly), or 0.
    static ULONG FindRate(const char* text);
};
