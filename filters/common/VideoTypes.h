#pragma once

// The video media types of the filters: the start of an offered type, and the parts of a video-info block
// of either kind.

#include "dshow/base/MediaType.h"
#include "dshow/Interfaces.h"

class UVideoTypes
{
public:
    // An offered type at its start: major type video, not temporally compressed, no format yet.
    // E_INVALIDARG for a negative position, E_POINTER for no type.
    static HRESULT Begin(int position, CMediaType* type);

    // Whether the type has a whole VIDEOINFOHEADER or VIDEOINFOHEADER2 block.
    static bool IsVideoInfo(const AM_MEDIA_TYPE& type);
    // The block's bitmap header, target rectangle and frame time; null without such a block.
    static const BITMAPINFOHEADER* Bitmap(const AM_MEDIA_TYPE& type);
    static const RECT* Target(const AM_MEDIA_TYPE& type);
    static REFERENCE_TIME* FrameTime(AM_MEDIA_TYPE& type);

    // A type the sample carries becomes the pin's (its major type, subtype and format) and is freed;
    // false when the sample carries none.
    static bool TakeSampleType(IMediaSample* sample, CMediaType& pinType);
};
