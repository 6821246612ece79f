/*
 * Answers "which format comes at place n" for a caller that walks an index upward from 0 until it
 * gets false. Initialize builds one heap record holding a table of format variants and ranked
 * lists of pointers into it, then publishes both through the static pointers; Terminate withdraws
 * them and frees the record. The query methods call Initialize themselves, so they work at first
 * use and again after Terminate. GetPreferedColor reads a list chosen by the input format when no
 * format is wanted, and otherwise computes the variant from the index alone.
 */
#include "corekit/ColorPreference.h"

#include <initializer_list>

// Null except between Initialize and Terminate, as are the list pointers below. They point into
// the record and own nothing, so a copy kept by a caller dangles once Terminate has run.
const SColorPreference* UColorPreference::sColorPreference = nullptr;
const CPointerList *UColorPreference::sForRgb555 = nullptr, *UColorPreference::sForRgb565 = nullptr,
                   *UColorPreference::sForRgb24 = nullptr, *UColorPreference::sForRgba32 = nullptr,
                   *UColorPreference::sForRgb32 = nullptr;
const CPointerList *UColorPreference::sForAyuv = nullptr, *UColorPreference::sForUyvy = nullptr,
                   *UColorPreference::sForY411 = nullptr, *UColorPreference::sForY211 = nullptr,
                   *UColorPreference::sForYuy2 = nullptr, *UColorPreference::sForYvyu = nullptr,
                   *UColorPreference::sForIf09 = nullptr, *UColorPreference::sForIyuv = nullptr,
                   *UColorPreference::sForYv12 = nullptr, *UColorPreference::sForYvu9 = nullptr;
const CPointerList *UColorPreference::sForQuickTime = nullptr, *UColorPreference::sForScreenCapture = nullptr,
                   *UColorPreference::sForScreenCapture24 = nullptr,
                   *UColorPreference::sForScreenCapture32 = nullptr;
// Tells Initialize whether the record exists; set as its last step and cleared as the first of
// Terminate.
bool UColorPreference::sInitialized = false;

namespace
{
// What the public pointers show: the table rows and the lists of pointers into them, in one record that
// Initialize allocates and Terminate frees.
struct StColorPreference
{
    // 5 RGB formats x 4 variants + 10 YUV formats x 2 variants = 40 rows. The lists below hold
    // addresses of these rows, so the record has to stay where it was built: a copy's lists would
    // still point into the original.
    SColorPreference mRows[40];
    CPointerList mForRgb555, mForRgb565, mForRgb24, mForRgba32, mForRgb32;
    CPointerList mForAyuv, mForUyvy, mForY411, mForY211, mForYuy2, mForYvyu, mForIf09, mForIyuv, mForYv12,
        mForYvu9;
    CPointerList mForQuickTime, mForScreenCapture, mForScreenCapture24, mForScreenCapture32;
};

// The owning pointer to the record; the public pointers are views into it.
StColorPreference* sPreference = nullptr;

// Each public list pointer and the record's list behind it.
struct SListBinding
{
    // The address of the public pointer, not its value, so that Initialize can set it and
    // Terminate can clear it through the same binding.
    const CPointerList** list;
    // A pointer to member, because the record does not exist yet when this constant table is
    // formed; it is applied to sPreference later.
    CPointerList StColorPreference::*member;
};

// Initialize and Terminate both loop over these bindings. A public list pointer left out here
// would stay null, and the queries dereference theirs without a check.
constexpr SListBinding kListBindings[] = {
    {&UColorPreference::sForRgb555, &StColorPreference::mForRgb555},
    {&UColorPreference::sForRgb565, &StColorPreference::mForRgb565},
    {&UColorPreference::sForRgb24, &StColorPreference::mForRgb24},
    {&UColorPreference::sForRgba32, &StColorPreference::mForRgba32},
    {&UColorPreference::sForRgb32, &StColorPreference::mForRgb32},
    {&UColorPreference::sForAyuv, &StColorPreference::mForAyuv},
    {&UColorPreference::sForUyvy, &StColorPreference::mForUyvy},
    {&UColorPreference::sForY411, &StColorPreference::mForY411},
    {&UColorPreference::sForY211, &StColorPreference::mForY211},
    {&UColorPreference::sForYuy2, &StColorPreference::mForYuy2},
    {&UColorPreference::sForYvyu, &StColorPreference::mForYvyu},
    {&UColorPreference::sForIf09, &StColorPreference::mForIf09},
    {&UColorPreference::sForIyuv, &StColorPreference::mForIyuv},
    {&UColorPreference::sForYv12, &StColorPreference::mForYv12},
    {&UColorPreference::sForYvu9, &StColorPreference::mForYvu9},
    {&UColorPreference::sForQuickTime, &StColorPreference::mForQuickTime},
    {&UColorPreference::sForScreenCapture, &StColorPreference::mForScreenCapture},
    {&UColorPreference::sForScreenCapture24, &StColorPreference::mForScreenCapture24},
    {&UColorPreference::sForScreenCapture32, &StColorPreference::mForScreenCapture32},
};

// The positions in these two arrays fix the row numbers, for Build when it writes the table and
// for RowOf when it looks a row up. Adding a format also means changing the loop bounds 5 and 10,
// the YUV base of 20 and the size of mRows.
constexpr EColorFormat kRgbFormats[] = {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgba32, ColorRgb32};
constexpr EColorFormat kYuvFormats[] = {ColorAyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorIyuv,
                                        ColorYv12, ColorYvu9, ColorY411, ColorY211, ColorIf09};

// Table rows: each RGB format as top-down with the second header, top-down, bottom-up with the second
// header, bottom-up; then each YUV format as top-down with the second header, top-down.
int RowOf(EColorFormat format, bool topDown, bool videoInfo2)
{
    for (int i = 0; i < 5; i++)
    {
        if (kRgbFormats[i] == format)
        {
            // ColorRgb24 is at i = 2, so bottom-up without the second header is row 2 x 4 + 2 + 1
            // = 11.
            return i * 4 + (topDown ? 0 : 2) + (videoInfo2 ? 0 : 1);
        }
    }
    for (int i = 0; i < 10; i++)
    {
        if (kYuvFormats[i] == format)
        {
            // The YUV rows follow the 5 x 4 = 20 RGB rows. ColorYuy2 at i = 2 with the second
            // header is row 20 + 4 + 0 = 24. topDown plays no part, since YUV frames have no
            // bottom-up variant.
            return 20 + i * 2 + (videoInfo2 ? 0 : 1);
        }
    }
    return 0; // not reached: only the table's own formats are asked for
}

const SColorPreference* Row(const StColorPreference& p, EColorFormat format, bool topDown, bool videoInfo2)
{
    return &p.mRows[RowOf(format, topDown, videoInfo2)];
}

// Appends every row of each format: four for RGB, two for YUV.
void AddFormats(const StColorPreference& p, CPointerList& list, std::initializer_list<EColorFormat> formats)
{
    // The order of the formats given is their rank in the list, and lists grow by repeated calls,
    // so the order of the calls matters as well.
    for (EColorFormat format : formats)
    {
        list.Add(Row(p, format, true, true));
        list.Add(Row(p, format, true, false));
        if (IsRgbColor(format))
        {
            list.Add(Row(p, format, false, true));
            list.Add(Row(p, format, false, false));
        }
    }
}

// Used to close the RGB lists and to open the AYUV list, whose own format happens to lead this
// order.
void AddYuvTail(const StColorPreference& p, CPointerList& list)
{
    AddFormats(p, list,
               {ColorAyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorIyuv, ColorYv12, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
}

// Closes the YUV lists, 32-bit formats first and 16-bit formats last.
void AddRgbTail(const StColorPreference& p, CPointerList& list)
{
    AddFormats(p, list, {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565});
}

// Fills a new record's rows and lists.
void Build(StColorPreference& p)
{
    for (int i = 0; i < 5; i++)
    {
        for (int variant = 0; variant < 4; variant++)
        {
            // Has to agree with RowOf: variants 0 and 1 are top-down, and the even ones have the
            // second header. For i = 1, variant 3 this writes row 7, RGB565 bottom-up without it,
            // and RowOf gives 4 + 2 + 1 = 7.
            p.mRows[i * 4 + variant] = {kRgbFormats[i], variant < 2, variant % 2 == 0};
        }
    }
    for (int i = 0; i < 10; i++)
    {
        p.mRows[20 + i * 2] = {kYuvFormats[i], true, true};
        p.mRows[20 + i * 2 + 1] = {kYuvFormats[i], true, false};
    }

    // A list for an RGB input starts with the format itself, goes on to the other RGB formats and
    // ends with YUV. That makes 5 x 4 + 10 x 2 = 40 entries: index 0 is RGB555 top-down with the
    // second header, index 20 the first AYUV row.
    AddFormats(p, p.mForRgb555, {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgb32, ColorRgba32});
    AddYuvTail(p, p.mForRgb555);
    AddFormats(p, p.mForRgb565, {ColorRgb565, ColorRgb555, ColorRgb24, ColorRgb32, ColorRgba32});
    AddYuvTail(p, p.mForRgb565);
    AddFormats(p, p.mForRgb24, {ColorRgb24, ColorRgb32, ColorRgba32, ColorRgb555, ColorRgb565});
    AddYuvTail(p, p.mForRgb24);
    AddFormats(p, p.mForRgba32, {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565});
    AddYuvTail(p, p.mForRgba32);
    AddFormats(p, p.mForRgb32, {ColorRgb32, ColorRgba32, ColorRgb24, ColorRgb555, ColorRgb565});
    AddYuvTail(p, p.mForRgb32);

    AddYuvTail(p, p.mForAyuv);
    AddRgbTail(p, p.mForAyuv);
    // Lists for YUV inputs turn this round: 20 YUV entries led by the input's own format, then 20
    // RGB entries from index 20 on.
    AddFormats(p, p.mForUyvy,
               {ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
    AddRgbTail(p, p.mForUyvy);
    AddFormats(p, p.mForYuy2,
               {ColorYuy2, ColorUyvy, ColorYvyu, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
    AddRgbTail(p, p.mForYuy2);
    AddFormats(p, p.mForYvyu,
               {ColorYvyu, ColorUyvy, ColorYuy2, ColorAyuv, ColorIyuv, ColorYv12, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
    AddRgbTail(p, p.mForYvyu);
    AddFormats(p, p.mForYv12,
               {ColorYv12, ColorIyuv, ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
    AddRgbTail(p, p.mForYv12);
    AddFormats(p, p.mForIyuv,
               {ColorIyuv, ColorYv12, ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv, ColorYvu9, ColorY411,
                ColorY211, ColorIf09});
    AddRgbTail(p, p.mForIyuv);

    // Only the top-down rows go in, which is why AddFormats is not used here; 5 formats x 2
    // headers give 10 entries.
    for (EColorFormat format : {ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565})
    {
        p.mForQuickTime.Add(Row(p, format, true, true));
        p.mForQuickTime.Add(Row(p, format, true, false));
    }
    // The screen capture lists put bottom-up before top-down, the reverse of AddFormats, and leave
    // out the second header.
    p.mForScreenCapture24.Add(Row(p, ColorRgb24, false, false));
    p.mForScreenCapture24.Add(Row(p, ColorRgb24, true, false));
    p.mForScreenCapture32.Add(Row(p, ColorRgb32, false, false));
    p.mForScreenCapture32.Add(Row(p, ColorRgb32, true, false));
    // Four entries: index 0 is 32-bit bottom-up, index 3 is 24-bit top-down, and index 4 ends the
    // walk.
    p.mForScreenCapture.Add(Row(p, ColorRgb32, false, false));
    p.mForScreenCapture.Add(Row(p, ColorRgb32, true, false));
    p.mForScreenCapture.Add(Row(p, ColorRgb24, false, false));
    p.mForScreenCapture.Add(Row(p, ColorRgb24, true, false));
}
} // namespace

void UColorPreference::Initialize()
{
    // A repeated call must not build again: the queries call this each time, and a second record
    // would orphan the first and the pointers callers hold into it.
    if (sInitialized)
    {
        return;
    }
    sPreference = new StColorPreference;
    // Filled in place on the heap, before any public pointer shows it.
    Build(*sPreference);
    sColorPreference = sPreference->mRows;
    for (const SListBinding& binding : kListBindings)
    {
        *binding.list = &(sPreference->*binding.member);
    }
    sInitialized = true;
}

// Harmless without a preceding Initialize, since deleting a null pointer does nothing. The public
// pointers are cleared before the record goes.
void UColorPreference::Terminate()
{
    sInitialized = false;
    for (const SListBinding& binding : kListBindings)
    {
        *binding.list = nullptr;
    }
    sColorPreference = nullptr;
    delete sPreference;
    sPreference = nullptr;
}

bool UColorPreference::GetFromList(const CPointerList& list, int index, EColorFormat& format, bool& topDown,
                                   bool& videoInfo2)
{
    // A false return is the normal end of a walk and leaves the three outputs as they were.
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
    // Needed before the switch below, which copies the list pointers: they are null until the
    // record is built.
    Initialize();
    if (wanted == ColorNone)
    {
        const CPointerList* list = nullptr;
        switch (input)
        {
            // With neither a wanted nor an input format known, the UYVY list serves as the
            // default.
            case ColorNone:
            case ColorUyvy:
                list = sForUyvy;
                break;
            case ColorRgb555:
                list = sForRgb555;
                break;
            case ColorRgb565:
                list = sForRgb565;
                break;
            case ColorRgb24:
                list = sForRgb24;
                break;
            case ColorRgba32:
                list = sForRgba32;
                break;
            case ColorRgb32:
                list = sForRgb32;
                break;
            case ColorAyuv:
                list = sForAyuv;
                break;
            case ColorY411:
                list = sForY411;
                break;
            case ColorY211:
                list = sForY211;
                break;
            case ColorYuy2:
                list = sForYuy2;
                break;
            case ColorYvyu:
                list = sForYvyu;
                break;
            case ColorIf09:
                list = sForIf09;
                break;
            case ColorIyuv:
                list = sForIyuv;
                break;
            case ColorYv12:
                list = sForYv12;
                break;
            case ColorYvu9:
                list = sForYvu9;
                break;
            // Reached by formats without a list, such as ColorRgbx32, ColorXbgr32 and
            // ColorLuminance.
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
            // Here the direction alternates fastest: 0 top-down and 1 bottom-up with the second
            // header, then 2 and 3 the same without it. The table and its lists alternate the
            // header fastest instead, so index 1 means different variants in the two cases.
            topDown = index % 2 == 0;
            videoInfo2 = index < 2;
            return true;
        default:
            // The YUV formats run without a gap from 200 to 209, so a range test covers them; it
            // turns away ColorRgbx32 and ColorXbgr32 below and ColorLuminance above.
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

// The two unnamed formats have no influence: the same list answers whatever is wanted or put in.
bool UColorPreference::GetQuickTimePreferedColor(EColorFormat, EColorFormat, int index, EColorFormat& format,
                                                 bool& topDown, bool& videoInfo2)
{
    Initialize();
    return GetFromList(*sForQuickTime, index, format, topDown, videoInfo2);
}

// Reads the combined list, 32-bit before 24-bit; the separate 24-bit and 32-bit lists are reached
// through their public pointers.
bool UColorPreference::GetScreenCapturePreferedColor(int index, EColorFormat& format, bool& topDown,
                                                     bool& videoInfo2)
{
    Initialize();
    return GetFromList(*sForScreenCapture, index, format, topDown, videoInfo2);
}
