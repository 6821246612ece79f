#include "graphkit/DirectShowUtils.h"

#include "corekit/ColorPreference.h"
#include "corekit/ColorSpace.h"
#include "dshow/base/MediaType.h"
#include "win32/Module.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const char* UDirectShowUtils::sRuntimeLibrary = "dshow.dll";

namespace
{
struct SColorRow
{
    EColorFormat format;
    const GUID* subtype;
    WORD bits;         // 0: no bitmap description
    DWORD compression; // BI_RGB, BI_BITFIELDS or the four-character code
};

const SColorRow kColors[] = {
    {ColorRgb555, &MEDIASUBTYPE_RGB555, 16, BI_BITFIELDS},
    {ColorRgb565, &MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS},
    {ColorRgb24, &MEDIASUBTYPE_RGB24, 24, BI_RGB},
    {ColorRgba32, &MEDIASUBTYPE_ARGB32, 32, BI_RGB},
    {ColorRgb32, &MEDIASUBTYPE_RGB32, 32, BI_RGB},
    {ColorAyuv, &MEDIASUBTYPE_AYUV, 32, MAKEFOURCC('A', 'Y', 'U', 'V')},
    {ColorUyvy, &MEDIASUBTYPE_UYVY, 16, MAKEFOURCC('U', 'Y', 'V', 'Y')},
    {ColorY411, &MEDIASUBTYPE_Y411, 0, 0},
    {ColorY211, &MEDIASUBTYPE_Y211, 0, 0},
    {ColorYuy2, &MEDIASUBTYPE_YUY2, 16, MAKEFOURCC('Y', 'U', 'Y', '2')},
    {ColorYvyu, &MEDIASUBTYPE_YVYU, 16, MAKEFOURCC('Y', 'V', 'Y', 'U')},
    {ColorIf09, &MEDIASUBTYPE_IF09, 0, 0},
    {ColorIyuv, &MEDIASUBTYPE_IYUV, 12, MAKEFOURCC('I', 'Y', 'U', 'V')},
    {ColorYv12, &MEDIASUBTYPE_YV12, 12, MAKEFOURCC('Y', 'V', '1', '2')},
    {ColorYvu9, &MEDIASUBTYPE_YVU9, 9, MAKEFOURCC('Y', 'V', 'U', '9')},
};

const SColorRow* RowOf(EColorFormat format)
{
    for (const SColorRow& row : kColors)
        if (row.format == format)
            return &row;
    return nullptr;
}

// The three colour masks of the 16-bit RGB formats.
const DWORD kRgb555Masks[3] = {0x7C00, 0x03E0, 0x001F};
const DWORD kRgb565Masks[3] = {0xF800, 0x07E0, 0x001F};

// The format block of the type as a whole block of T: shorter blocks are read as far as they go.
template <typename T>
T ReadBlock(const CMediaType* type)
{
    T block;
    std::memset(&block, 0, sizeof(block));
    if (type->Format())
        std::memcpy(&block, type->Format(), std::min<size_t>(type->FormatLength(), sizeof(block)));
    return block;
}

template <typename T>
void SetRectangles(T* info, unsigned short width, unsigned short height)
{
    info->rcSource = RECT{0, 0, 0, 0};
    info->rcTarget = RECT{0, 0, width, height};
}

template <typename From, typename To>
void CopyCommon(const From* from, To* to)
{
    to->rcSource = from->rcSource;
    to->rcTarget = from->rcTarget;
    to->dwBitRate = from->dwBitRate;
    to->dwBitErrorRate = from->dwBitErrorRate;
    to->AvgTimePerFrame = from->AvgTimePerFrame;
    to->bmiHeader = from->bmiHeader;
}
// The type's format block made an Own block of the size (an Other block converted, a short one grown, a
// missing one made, all new bytes zero), then filled for the colour format. Other format types are not
// touched.
template <typename Own, typename Other>
void MakeVideoFormat(CMediaType* type, const GUID& own, const GUID& other, ULONG size, EColorFormat format,
                     bool topDown, unsigned short width, unsigned short height)
{
    if (!type)
        return;
    if (*type->FormatType() == other)
    {
        Other old = ReadBlock<Other>(type);
        BYTE* block = type->AllocFormatBuffer(size);
        if (!block)
            return;
        std::memset(block, 0, size);
        UDirectShowUtils::CopyVideoInfo(&old, reinterpret_cast<Own*>(block));
    }
    else if (*type->FormatType() == own)
    {
        if (type->FormatLength() < size && !type->ReallocFormatBuffer(size))
            return;
    }
    else if (*type->FormatType() == GUID_NULL)
    {
        BYTE* block = type->AllocFormatBuffer(size);
        if (!block)
            return;
        std::memset(block, 0, size);
    }
    else
        return;
    type->SetFormatType(&own);
    GUID subtype = UDirectShowUtils::GetColorType(format);
    type->SetSubtype(&subtype);
    auto* info = reinterpret_cast<Own*>(type->Format());
    UDirectShowUtils::FillBitmapInfoHeader(format, width, height, topDown, info);
    type->SetSampleSize(info->bmiHeader.biSizeImage);
}
} // namespace

GUID UDirectShowUtils::GetColorType(EColorFormat format)
{
    const SColorRow* row = RowOf(format);
    return row ? *row->subtype : GUID_NULL;
}

EColorFormat UDirectShowUtils::GetColorFormat(const AM_MEDIA_TYPE* type)
{
    if (!type || type->majortype != MEDIATYPE_Video)
        return ColorNone;
    for (const SColorRow& row : kColors)
        if (*row.subtype == type->subtype)
            return row.format;
    return ColorNone;
}

bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                            bool topDown, BITMAPINFOHEADER* header)
{
    if (!header)
        return false;
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biXPelsPerMeter = 0;
    header->biYPelsPerMeter = 0;
    header->biClrUsed = 0;
    header->biClrImportant = 0;
    const SColorRow* row = RowOf(format);
    if (!row || row->bits == 0)
        return false;
    header->biBitCount = row->bits;
    header->biCompression = row->compression;
    if (IsRgbColor(format) && topDown)
        header->biHeight = -LONG(height);
    if (IsRgb16Color(format))
        std::memcpy(header + 1, format == ColorRgb555 ? kRgb555Masks : kRgb565Masks, sizeof(kRgb555Masks));
    header->biSizeImage = DWORD(UColorSpace::GetImageSize(row->bits, width, height));
    return true;
}

bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                            bool topDown, VIDEOINFO* info)
{
    if (!info)
        return false;
    SetRectangles(info, width, height);
    return FillBitmapInfoHeader(format, width, height, topDown, &info->bmiHeader);
}

bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat format, unsigned short width, unsigned short height,
                                            bool topDown, VIDEOINFOHEADER2* info)
{
    if (!info)
        return false;
    SetRectangles(info, width, height);
    return FillBitmapInfoHeader(format, width, height, topDown, &info->bmiHeader);
}

void UDirectShowUtils::CopyVideoInfo(const VIDEOINFO* from, VIDEOINFOHEADER2* to)
{
    if (!from || !to)
        return;
    CopyCommon(from, to);
    to->dwInterlaceFlags = 0;
    to->dwCopyProtectFlags = 0;
    to->dwPictAspectRatioX = 0;
    to->dwPictAspectRatioY = 0;
    to->dwControlFlags = 0;
    to->dwReserved2 = 0;
}

void UDirectShowUtils::CopyVideoInfo(const VIDEOINFOHEADER2* from, VIDEOINFO* to)
{
    if (!from || !to)
        return;
    CopyCommon(from, to);
}

void UDirectShowUtils::MakeVideoInfo(CMediaType* type, EColorFormat format, bool topDown,
                                     unsigned short width, unsigned short height)
{
    MakeVideoFormat<VIDEOINFO, VIDEOINFOHEADER2>(type, FORMAT_VideoInfo, FORMAT_VideoInfo2, sizeof(VIDEOINFO),
                                                 format, topDown, width, height);
}

void UDirectShowUtils::MakeVideoInfo2(CMediaType* type, EColorFormat format, bool topDown,
                                      unsigned short width, unsigned short height)
{
    // The header and room for the three masks.
    MakeVideoFormat<VIDEOINFOHEADER2, VIDEOINFO>(type, FORMAT_VideoInfo2, FORMAT_VideoInfo,
                                                 sizeof(VIDEOINFOHEADER2) + SIZE_MASKS, format, topDown,
                                                 width, height);
}

void UDirectShowUtils::ApplyPreference(CMediaType* type, EColorFormat format, bool topDown, bool videoInfo2,
                                       unsigned short width, unsigned short height)
{
    if (videoInfo2)
        MakeVideoInfo2(type, format, topDown, width, height);
    else
        MakeVideoInfo(type, format, topDown, width, height);
}

bool UDirectShowUtils::ModifyColorType(int index, CMediaType* type, EColorFormat wanted, unsigned short width,
                                       unsigned short height)
{
    EColorFormat format = ColorNone;
    bool topDown = false, videoInfo2 = false;
    if (!type ||
        !UColorPreference::GetPreferedColor(wanted, GetColorFormat(type), index, format, topDown, videoInfo2))
        return false;
    ApplyPreference(type, format, topDown, videoInfo2, width, height);
    return true;
}

bool UDirectShowUtils::ModifyQuickTimeColorType(int index, CMediaType* type, EColorFormat wanted,
                                                unsigned short width, unsigned short height)
{
    EColorFormat format = ColorNone;
    bool topDown = false, videoInfo2 = false;
    if (!type || !UColorPreference::GetQuickTimePreferedColor(wanted, GetColorFormat(type), index, format,
                                                              topDown, videoInfo2))
        return false;
    ApplyPreference(type, format, topDown, videoInfo2, width, height);
    return true;
}

bool UDirectShowUtils::ModifyScreenCaptureColorType(int index, CMediaType* type, unsigned short width,
                                                    unsigned short height)
{
    EColorFormat format = ColorNone;
    bool topDown = false, videoInfo2 = false;
    if (!type || !UColorPreference::GetScreenCapturePreferedColor(index, format, topDown, videoInfo2))
        return false;
    ApplyPreference(type, format, topDown, videoInfo2, width, height);
    return true;
}

void UDirectShowUtils::GetVideoSize(const CMediaType* type, unsigned short& width, unsigned short& height)
{
    if (!type)
        return;
    RECT target;
    BITMAPINFOHEADER header;
    if (*type->FormatType() == FORMAT_VideoInfo)
    {
        VIDEOINFOHEADER info = ReadBlock<VIDEOINFOHEADER>(type);
        target = info.rcTarget;
        header = info.bmiHeader;
    }
    else if (*type->FormatType() == FORMAT_VideoInfo2)
    {
        VIDEOINFOHEADER2 info = ReadBlock<VIDEOINFOHEADER2>(type);
        target = info.rcTarget;
        header = info.bmiHeader;
    }
    else
        return;
    width = static_cast<unsigned short>(target.right ? target.right : header.biWidth);
    height = static_cast<unsigned short>(target.bottom ? target.bottom : std::labs(header.biHeight));
}

ULONG UDirectShowUtils::GetDXVersion()
{
    // Our own streaming runtime stands in for DirectX; what it offers matches DirectX 9.0.
    HMODULE runtime = LoadLibraryA(sRuntimeLibrary);
    if (!runtime)
        return 0;
    FreeLibrary(runtime);
    return 0x900;
}

ULONG UDirectShowUtils::GetWMFVersion()
{
    return 0x900;
}
