#include "corekit/ColorPreference.h"

#include <initializer_list>

SColorPreference UColorPreference::sColorPreference[40];
CPointerList UColorPreference::sForRgb555, UColorPreference::sForRgb565, UColorPreference::sForRgb24,
    UColorPreference::sForRgba32, UColorPreference::sForRgb32;
CPointerList UColorPreference::sForAyuv, UColorPreference::sForUyvy, UColorPreference::sForY411,
    UColorPreference::sForY211, UColorPreference::sForYuy2, UColorPreference::sForYvyu,
    UColorPreference::sForIf09, UColorPreference::sForIyuv, UColorPreference::sForYv12,
    UColorPreference::sForYvu9;
CPointerList UColorPreference::sForQuickTime, UColorPreference::sForScreenCapture,
    UColorPreference::sForScreenCapture24, UColorPreference::sForScreenCapture32;
bool UColorPreference::sInitialized = false;

namespace
{
const EColorFormat kRgbFormats[] = {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgba32, ColorRgb32};
const EColorFormat kYuvFormats[] = {ColorAyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorIyuv,
                                    ColorYv12, ColorYvu9, ColorY411, ColorY211, ColorIf09};

// Table rows: each RGB format as top-down with the second header, top-down, bottom-up with the second
// header, bottom-up; then each YUV format as top-down with the second header, top-down.
int RowOf(EColorFormat format, bool topDown, bool videoInfo2)
{
    for (int i = 0; i < 5; i++)
    {
        if (kRgbFormats[i] == format)
        {
            return i * 4 + (topDown ? 0 : 2) + (videoInfo2 ? 0 : 1);
        }
    }
    for (int i = 0; i < 10; i++)
    {
        if (kYuvFormats[i] == format)
        {
            return 20 + i * 2 + (videoInfo2 ? 0 : 1);
        }
    }
    return 0; // not reached: only the table's own formats are asked for
}

SColorPreference* Row(EColorFormat format, bool topDown, bool videoInfo2)
{
    return &UColorPreference::sColorPreference[RowOf(format, topDown, videoInfo2)];
}

// Appends every row of each format: four for RGB, two for YUV.
void AddFormats(CPointerList& list, std::initializer_list<EColorFormat> formats)
{
    for (EColorFormat format : formats)
    {
        list.Add(Row(format, true, true));
        list.Add(Row(format, true, false));
        if (IsRgbColor(format))
        {
            list.Add(Row(format, false, true));
            list.Add(Row(format, false, false));
        }
    }
}

void AddYuvTail(CPointerList& list)
{
    AddFormats(list, {ColorAyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorIyuv, ColorYv12, ColorYvu9, ColorY411,
                      ColorY211, ColorIf09});
}

void AddRgbTail(CPointerList& list)
{
    AddFormats(list, {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565});
}
} // namespace

void UColorPreference::Initialize()
{
    if (sInitialized)
    {
        return;
    }
    for (int i = 0; i < 5; i++)
    {
        for (int variant = 0; variant < 4; variant++)
        {
            sColorPreference[i * 4 + variant] = {kRgbFormats[i], variant < 2, variant % 2 == 0};
        }
    }
    for (int i = 0; i < 10; i++)
    {
        sColorPreference[20 + i * 2] = {kYuvFormats[i], true, true};
        sColorPreference[20 + i * 2 + 1] = {kYuvFormats[i], true, false};
    }

    AddFormats(sForRgb555, {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgb32, ColorRgba32});
    AddYuvTail(sForRgb555);
    AddFormats(sForRgb565, {ColorRgb565, ColorRgb555, ColorRgb24, ColorRgb32, ColorRgba32});
    AddYuvTail(sForRgb565);
    AddFormats(sForRgb24, {ColorRgb24, ColorRgb32, ColorRgba32, ColorRgb555, ColorRgb565});
    AddYuvTail(sForRgb24);
    AddFormats(sForRgba32, {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565});
    AddYuvTail(sForRgba32);
    AddFormats(sForRgb32, {ColorRgb32, ColorRgba32, ColorRgb24, ColorRgb555, ColorRgb565});
    AddYuvTail(sForRgb32);

    AddYuvTail(sForAyuv);
    AddRgbTail(sForAyuv);
    AddFormats(sForUyvy, {ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9,
                          ColorY411, ColorY211, ColorIf09});
    AddRgbTail(sForUyvy);
    AddFormats(sForYuy2, {ColorYuy2, ColorUyvy, ColorYvyu, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9,
                          ColorY411, ColorY211, ColorIf09});
    AddRgbTail(sForYuy2);
    AddFormats(sForYvyu, {ColorYvyu, ColorUyvy, ColorYuy2, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9,
                          ColorY411, ColorY211, ColorIf09});
    AddRgbTail(sForYvyu);
    AddFormats(sForYv12, {ColorYv12, ColorIyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorYvu9,
                          ColorY411, ColorY211, ColorIf09});
    AddRgbTail(sForYv12);
    AddFormats(sForIyuv, {ColorIyuv, ColorYv12, ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorYvu9,
                          ColorY411, ColorY211, ColorIf09});
    AddRgbTail(sForIyuv);

    for (EColorFormat format : {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565})
    {
        sForQuickTime.Add(Row(format, true, true));
        sForQuickTime.Add(Row(format, true, false));
    }
    sForScreenCapture24.Add(Row(ColorRgb24, false, false));
    sForScreenCapture24.Add(Row(ColorRgb24, true, false));
    sForScreenCapture32.Add(Row(ColorRgb32, false, false));
    sForScreenCapture32.Add(Row(ColorRgb32, true, false));
    sForScreenCapture.Add(Row(ColorRgb32, false, false));
    sForScreenCapture.Add(Row(ColorRgb32, true, false));
    sForScreenCapture.Add(Row(ColorRgb24, false, false));
    sForScreenCapture.Add(Row(ColorRgb24, true, false));

    sInitialized = true;
}

bool UColorPreference::GetFromList(const CPointerList& list, int index, EColorFormat& format, bool& topDown,
                                   bool& videoInfo2)
{
    if (index < 0 || index >= list.GetItemCount())
    {
        return false;
    }
    const SColorPreference* row = static_cast<const SColorPreference*>(list.GetAt(index));
    format = row->format;
    topDown = row->topDown;
    videoInfo2 = row->videoInfo2;
    return true;
}

bool UColorPreference::GetPreferedColor(EColorFormat wanted, EColorFormat input, int index,
                                        EColorFormat& format, bool& topDown, bool& videoInfo2)
{
    Initialize();
    if (wanted == ColorNone)
    {
        const CPointerList* list = nullptr;
        switch (input)
        {
            case ColorNone:
            case ColorUyvy:
                list = &sForUyvy;
                break;
            case ColorRgb555:
                list = &sForRgb555;
                break;
            case ColorRgb565:
                list = &sForRgb565;
                break;
            case ColorRgb24:
                list = &sForRgb24;
                break;
            case ColorRgba32:
                list = &sForRgba32;
                break;
            case ColorRgb32:
                list = &sForRgb32;
                break;
            case ColorAyuv:
                list = &sForAyuv;
                break;
            case ColorY411:
                list = &sForY411;
                break;
            case ColorY211:
                list = &sForY211;
                break;
            case ColorYuy2:
                list = &sForYuy2;
                break;
            case ColorYvyu:
                list = &sForYvyu;
                break;
            case ColorIf09:
                list = &sForIf09;
                break;
            case ColorIyuv:
                list = &sForIyuv;
                break;
            case ColorYv12:
                list = &sForYv12;
                break;
            case ColorYvu9:
                list = &sForYvu9;
                break;
            default:
                return false;
        }
        return GetFromList(*list, index, format, topDown, videoInfo2);
    }
    switch (wanted)
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorRgb24:
        case ColorRgba32:
        case ColorRgb32:
            if (index < 0 || index > 3)
            {
                return false;
            }
            format = wanted;
            topDown = index % 2 == 0;
            videoInfo2 = index < 2;
            return true;
        default:
            if (wanted < ColorAyuv || wanted > ColorYvu9 || index < 0 || index > 1)
            {
                return false;
            }
            format = wanted;
            topDown = true;
            videoInfo2 = index == 0;
            return true;
    }
}

bool UColorPreference::GetQuickTimePreferedColor(EColorFormat, EColorFormat, int index, EColorFormat& format,
                                                 bool& topDown, bool& videoInfo2)
{
    Initialize();
    return GetFromList(sForQuickTime, index, format, topDown, videoInfo2);
}

bool UColorPreference::GetScreenCapturePreferedColor(int index, EColorFormat& format, bool& topDown,
                                                     bool& videoInfo2)
{
    Initialize();
    return GetFromList(sForScreenCapture, index, format, topDown, videoInfo2);
}
