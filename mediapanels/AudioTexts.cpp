/*
 * Translates between sample rates and their display texts by searching one small table in both
 * directions.
 */
#include "mediapanels/AudioTexts.h"

#include <cstring>

const SAudioRateText UAudioTexts::kRates[9] = {
    {8000, "8 khz - Poor"}, {11025, "11.025 khz - Low"},      {12000, "12 khz"},
    {16000, "16 khz"},      {22050, "22.05 khz - Medium"},    {24000, "24 khz"},
    {32000, "32 khz"},      {44100, "44.1 khz - CD Quality"}, {48000, "48 khz - DVD Quality"},
};

const char* UAudioTexts::FindRateText(ULONG rate)
{
    for (const SAudioRateText& entry : kRates)
        if (entry.rate == rate)
            return entry.text;
    return nullptr;
}

ULONG UAudioTexts::FindRate(const char* text)
{
    if (!text)
        return 0;
    // The whole text must match: "44.1 khz - CD Quality" gives 44100, but "44.1 khz" gives 0.
    for (const SAudioRateText& entry : kRates)
        if (std::strcmp(entry.text, text) == 0)
            return entry.rate;
    return 0;
}
