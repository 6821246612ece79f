#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "corekit/PointerList.h"

// One acceptable way of storing a frame: its format, its line order and which video-info header
// describes it (the second one carries the picture aspect ratio).
struct SColorPreference
{
    EColorFormat format;
    bool topDown;
    bool videoInfo2;
};

// Ordered lists of the output descriptions acceptable for each input format, walked by media-type
// negotiation from the most to the least preferred. Built once when the library loads.
class COREKIT_API UColorPreference
{
public:
    // Builds the table and the lists in one record (at library load; every getter calls it first);
    // Terminate frees the record at unload.
    static void Initialize();
    static void Terminate();

    // The index-th acceptable output description for the wanted format (0: any, by the input's list).
    static bool GetPreferedColor(EColorFormat wanted, EColorFormat input, int index, EColorFormat& format,
                                 bool& topDown, bool& videoInfo2);
    static bool GetQuickTimePreferedColor(EColorFormat wanted, EColorFormat input, int index,
                                          EColorFormat& format, bool& topDown, bool& videoInfo2);
    static bool GetScreenCapturePreferedColor(int index, EColorFormat& format, bool& topDown,
                                              bool& videoInfo2);

    // Into the record Initialize builds, read-only; null before it and after Terminate.
    static const SColorPreference* sColorPreference; // the 40 rows the lists point into
    static const CPointerList *sForRgb555, *sForRgb565, *sForRgb24, *sForRgba32, *sForRgb32;
    static const CPointerList *sForAyuv, *sForUyvy, *sForY411, *sForY211, *sForYuy2, *sForYvyu, *sForIf09,
        *sForIyuv, *sForYv12, *sForYvu9;
    static const CPointerList *sForQuickTime, *sForScreenCapture, *sForScreenCapture24, *sForScreenCapture32;
    static bool sInitialized;

private:
    static bool GetFromList(const CPointerList& list, int index, EColorFormat& format, bool& topDown,
                            bool& videoInfo2);
};
