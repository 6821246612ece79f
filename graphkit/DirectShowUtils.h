#pragma once

// Between the system's colour format numbers and the runtime's media types: subtypes, bitmap headers
// and whole video formats for every colour format, the video size of a type, and the versions of the
// runtime the system runs on.

#include "graphkit/Export.h"

#include "corekit/ColorFormat.h"
#include "dshow/dshow.h"

class CMediaType;

class GRAPHKIT_API UDirectShowUtils
{
public:
    // The subtype of the colour format; GUID_NULL for none or an unknown number.
    static GUID GetColorType(EColorFormat format);
    // The colour format of a video type's subtype; none for other types.
    static EColorFormat GetColorFormat(const AM_MEDIA_TYPE* type);

    // Size, planes, bits and compression of the format (RGB top-down: a negative height; the 16-bit RGB
    // formats: their three masks right after the header) and the image size. False for a format without a
    // bitmap description (none, Y411, Y211, IF09), the header then partly filled.
    static bool FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                     bool topDown, BITMAPINFOHEADER* header);
    // The same after the source rectangle (0, 0, 0, 0) and the target rectangle (0, 0, width, height).
    static bool FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                     bool topDown, VIDEOINFO* info);
    static bool FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                     bool topDown, VIDEOINFOHEADER2* info);

    // Rectangles, rates, frame duration and the bitmap header; the second header's own fields are zero
    // in the second header and dropped from it. Null arguments do nothing.
    static void CopyVideoInfo(const VIDEOINFO* from, VIDEOINFOHEADER2* to);
    static void CopyVideoInfo(const VIDEOINFOHEADER2* from, VIDEOINFO* to);

    // Rewrites a video type (format VIDEOINFO, VIDEOINFOHEADER2 or none) for the colour format: a
    // VIDEOINFO of 1128 bytes, or a VIDEOINFOHEADER2 with room for the masks, the subtype, the header and
    // fixed-size samples of the image size. A type of another format is left as it is.
    static void MakeVideoInfo(CMediaType* type, EColorFormat format, bool topDown, unsigned short width,
                              unsigned short height);
    static void MakeVideoInfo2(CMediaType* type, EColorFormat format, bool topDown, unsigned short width,
                               unsigned short height);

    // The index-th output type acceptable for the wanted format (from the type's current one, by corekit's
    // preference lists): false past the end of the list.
    static bool ModifyColorType(int index, CMediaType* type, EColorFormat wanted, unsigned short width,
                                unsigned short height);
    static bool ModifyQuickTimeColorType(int index, CMediaType* type, EColorFormat wanted,
                                         unsigned short width, unsigned short height);
    static bool ModifyScreenCaptureColorType(int index, CMediaType* type, unsigned short width,
                                             unsigned short height);

    // The target rectangle's size, else the bitmap's; other formats leave both unchanged.
    static void GetVideoSize(const CMediaType* type, unsigned short& width, unsigned short& height);

    // 0x900 when the streaming runtime's library loads, else 0 (none).
    static ULONG GetDXVersion();
    // 0x900.
    static ULONG GetWMFVersion();

    // The library GetDXVersion looks for.
    static const char* sRuntimeLibrary;

private:
    static void ApplyPreference(CMediaType* type, EColorFormat format, bool topDown, bool videoInfo2,
                                unsigned short width, unsigned short height);
};
