/*
 * Pins down the order in which UColorPreference offers colour formats: a row of a 40-row table
 * holds a format, its row direction and its header kind, and lists of pointers into that table
 * rank the rows for an input format. The getters take an index, so counting up from 0 until false
 * comes back walks a whole list. The table and the lists are static and shared by these tests;
 * Initialize or a getter builds them and Terminate frees them. Snapshot therefore collects
 * contents, which stay comparable when a rebuild puts the table at another address.
 */
#include "corekit/ColorPreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The last three fields matter only when found is true, which is why rows that expect no match
// leave them out.
struct SPreferenceCase
{
    EColorFormat wanted, input;
    int index;
    bool found;
    EColorFormat format = ColorNone;
    bool topDown = false, videoInfo2 = false;
};

// Depends on running first: GoogleTest keeps the order of definition unless told to shuffle, and
// the later tests call getters that build the lists themselves.
TEST(ColorPreference, BuiltWhenTheLibraryLoads)
{
    // Read before any getter runs.
    ASSERT_TRUE(UColorPreference::sInitialized);
    ASSERT_NE(UColorPreference::sColorPreference, nullptr);
    ASSERT_NE(UColorPreference::sForRgb555, nullptr);
    EXPECT_EQ(UColorPreference::sForRgb555->GetItemCount(), 40);
    ASSERT_NE(UColorPreference::sForScreenCapture32, nullptr);
    EXPECT_EQ(UColorPreference::sForScreenCapture32->GetItemCount(), 2);
}

TEST(ColorPreference, GetPreferedColor)
{
    // With ColorNone as the wanted format the index walks the list of the input format. With
    // another wanted format it counts only that format's rows: four for ColorRgb24, so index 4
    // fails, and two for ColorYv12, so index 2 fails. ColorY411 has an empty list as an input, yet
    // its rows are found when it is the wanted format.
    const SPreferenceCase cases[] = {
        {ColorNone, ColorYuy2, 0, true, ColorYuy2, true, true},
        {ColorNone, ColorYuy2, 1, true, ColorYuy2, true, false},
        {ColorNone, ColorYuy2, 3, true, ColorUyvy, true, false},
        {ColorNone, ColorY411, 0, false},
        {ColorNone, ColorYvu9, 0, false},
        {ColorNone, ColorRgbx32, 0, false},
        {ColorNone, ColorNone, 0, true, ColorUyvy, true, true},
        {ColorNone, ColorRgb24, 2, true, ColorRgb24, false, true},
        {ColorNone, ColorRgb24, 4, true, ColorRgb32, true, true},
        {ColorNone, ColorRgb555, 39, true, ColorIf09, true, false},
        {ColorNone, ColorRgb555, 40, false},
        {ColorNone, ColorYv12, 2, true, ColorIyuv, true, true},
        {ColorNone, ColorYv12, 20, true, ColorRgba32, true, true},
        {ColorNone, ColorYv12, 39, true, ColorRgb565, false, false},
        {ColorNone, ColorAyuv, 20, true, ColorRgba32, true, true},
        {ColorRgb24, ColorYuy2, 0, true, ColorRgb24, true, true},
        {ColorRgb24, ColorNone, 1, true, ColorRgb24, false, true},
        {ColorRgb24, ColorNone, 2, true, ColorRgb24, true, false},
        {ColorRgb24, ColorNone, 3, true, ColorRgb24, false, false},
        {ColorRgb24, ColorNone, 4, false},
        {ColorYv12, ColorRgb32, 0, true, ColorYv12, true, true},
        {ColorY411, ColorRgb32, 1, true, ColorY411, true, false},
        {ColorYv12, ColorRgb32, 2, false},
        {ColorRgbx32, ColorRgb32, 0, false},
        {ColorLuminance, ColorRgb32, 0, false},
        {ColorNone, ColorYuy2, -1, false},
    };
    // The positions follow from the row counts. In the YV12 list ten YUV formats of two rows come
    // first, which puts the first RGB row at index 20; five RGB formats of four rows then end at
    // index 39.
    for (const auto& c : cases)
    {
        EColorFormat format = ColorNone;
        bool topDown = false, videoInfo2 = false;
        const bool found =
            UColorPreference::GetPreferedColor(c.wanted, c.input, c.index, format, topDown, videoInfo2);
        SCOPED_TRACE(testing::Message()
                     << "wanted " << c.wanted << " input " << c.input << " index " << c.index);
        ASSERT_EQ(found, c.found);
        if (found)
        {
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(topDown, c.topDown);
            EXPECT_EQ(videoInfo2, c.videoInfo2);
        }
    }
}

std::vector<EColorFormat> Formats(const CPointerList& list)
{
    std::vector<EColorFormat> formats;
    for (int i = 0; i < list.GetItemCount(); i++)
    {
        // CPointerList hands out untyped pointers; each entry is a row of the shared table.
        formats.push_back(static_cast<const SColorPreference*>(list.GetAt(i))->format);
    }
    return formats;
}

TEST(ColorPreference, ListsHoldEveryRowInOrder)
{
    EColorFormat f;
    bool t, v;
    UColorPreference::GetPreferedColor(ColorNone, ColorNone, 0, f, t, v); // builds the lists
    for (const CPointerList* list :
         {UColorPreference::sForRgb555, UColorPreference::sForRgb565, UColorPreference::sForRgb24,
          UColorPreference::sForRgba32, UColorPreference::sForRgb32, UColorPreference::sForAyuv,
          UColorPreference::sForUyvy, UColorPreference::sForYuy2, UColorPreference::sForYvyu,
          UColorPreference::sForIyuv, UColorPreference::sForYv12})
    {
        EXPECT_EQ(list->GetItemCount(), 40);
        // Each of the 40 table rows exactly once.
        std::vector<const void*> seen;
        for (int i = 0; i < 40; i++)
        {
            const void* row = list->GetAt(i);
            // 40 entries without a repeat, taken from a table of 40 rows, mean that no row is
            // missing.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), row), 0);
            seen.push_back(row);
        }
    }
    // These four formats have empty lists, which is why GetPreferedColor finds nothing for
    // ColorY411 and ColorYvu9 as input even at index 0.
    for (const CPointerList* list : {UColorPreference::sForY411, UColorPreference::sForY211,
                                     UColorPreference::sForIf09, UColorPreference::sForYvu9})
    {
        EXPECT_EQ(list->GetItemCount(), 0);
    }

    // Rows of one format stay together, formats in the list's order.
    std::vector<EColorFormat> order;
    for (EColorFormat format : Formats(*UColorPreference::sForIyuv))
    {
        // A format is added only when it differs from the one before, so 40 rows shrink to 15
        // entries. If the rows of a format were split, it would appear twice and the comparison
        // would fail.
        if (order.empty() || order.back() != format)
            order.push_back(format);
    }
    const std::vector<EColorFormat> iyuv = {ColorIyuv,   ColorYv12,  ColorUyvy,  ColorYuy2,   ColorYvyu,
                                            ColorAyuv,   ColorYvu9,  ColorY411,  ColorY211,   ColorIf09,
                                            ColorRgba32, ColorRgb32, ColorRgb24, ColorRgb555, ColorRgb565};
    EXPECT_EQ(order, iyuv);

    order.clear();
    for (EColorFormat format : Formats(*UColorPreference::sForRgb565))
    {
        if (order.empty() || order.back() != format)
            order.push_back(format);
    }
    const std::vector<EColorFormat> rgb565 = {ColorRgb565, ColorRgb555, ColorRgb24, ColorRgb32, ColorRgba32,
                                              ColorAyuv,   ColorUyvy,   ColorYuy2,  ColorYvyu,  ColorIyuv,
                                              ColorYv12,   ColorYvu9,   ColorY411,  ColorY211,  ColorIf09};
    EXPECT_EQ(order, rgb565);
}

// Every list as (format, top-down, second header) triples, after checking that its entries point into
// the table.
std::vector<std::vector<int>> Snapshot()
{
    std::vector<std::vector<int>> lists;
    for (const CPointerList* list :
         {UColorPreference::sForRgb555, UColorPreference::sForRgb565, UColorPreference::sForRgb24,
          UColorPreference::sForRgba32, UColorPreference::sForRgb32, UColorPreference::sForAyuv,
          UColorPreference::sForUyvy, UColorPreference::sForY411, UColorPreference::sForY211,
          UColorPreference::sForYuy2, UColorPreference::sForYvyu, UColorPreference::sForIf09,
          UColorPreference::sForIyuv, UColorPreference::sForYv12, UColorPreference::sForYvu9,
          UColorPreference::sForQuickTime, UColorPreference::sForScreenCapture,
          UColorPreference::sForScreenCapture24, UColorPreference::sForScreenCapture32})
    {
        EXPECT_NE(list, nullptr);
        // An empty result makes the caller's comparison fail instead of following a null pointer.
        if (!list)
            return {};
        std::vector<int> entries;
        for (int i = 0; i < list->GetItemCount(); i++)
        {
            const auto* row = static_cast<const SColorPreference*>(list->GetAt(i));
            EXPECT_GE(row, UColorPreference::sColorPreference);
            EXPECT_LT(row, UColorPreference::sColorPreference + 40);
            entries.insert(entries.end(), {row->format, row->topDown, row->videoInfo2});
        }
        lists.push_back(entries);
    }
    return lists;
}

TEST(ColorPreference, TerminateFreesTheListsAndAGetterBuildsThemAgainAlike)
{
    // Makes the first snapshot independent of which tests ran before.
    UColorPreference::Initialize();
    const std::vector<std::vector<int>> before = Snapshot();
    ASSERT_EQ(before.size(), 19u);

    UColorPreference::Terminate();
    EXPECT_FALSE(UColorPreference::sInitialized);
    // The pointers have to be null as well, since a stale one would lead to freed rows.
    EXPECT_EQ(UColorPreference::sColorPreference, nullptr);
    EXPECT_EQ(UColorPreference::sForUyvy, nullptr);
    EXPECT_EQ(UColorPreference::sForScreenCapture, nullptr);
    UColorPreference::Terminate(); // twice is harmless

    EColorFormat format;
    bool topDown, videoInfo2;
    // The getter finds nothing built and has to build the lists itself before it can answer. Index
    // 2 is the first ColorRgb24 row, after the two ColorRgb32 rows.
    ASSERT_TRUE(UColorPreference::GetScreenCapturePreferedColor(2, format, topDown, videoInfo2));
    EXPECT_EQ(format, ColorRgb24);
    EXPECT_TRUE(UColorPreference::sInitialized);
    EXPECT_EQ(Snapshot(), before);
}

TEST(ColorPreference, QuickTimeAndScreenCaptureLists)
{
    EColorFormat format;
    bool topDown, videoInfo2;
    // Two rows per format, the one with the second header first: index 5 is the second row of the
    // third format, ColorRgb24, and index 9 the last row of the fifth.
    const struct
    {
        int index;
        EColorFormat format;
        bool videoInfo2;
    } quickTime[] = {{0, ColorRgba32, true},
                     {1, ColorRgba32, false},
                     {2, ColorRgb32, true},
                     {5, ColorRgb24, false},
                     {9, ColorRgb565, false}};
    for (const auto& c : quickTime)
    {
        // Whatever the wanted and input formats.
        ASSERT_TRUE(UColorPreference::GetQuickTimePreferedColor(ColorYuy2, ColorRgb24, c.index, format,
                                                                topDown, videoInfo2));
        EXPECT_EQ(format, c.format);
        EXPECT_TRUE(topDown);
        EXPECT_EQ(videoInfo2, c.videoInfo2);
    }
    EXPECT_FALSE(
        UColorPreference::GetQuickTimePreferedColor(ColorNone, ColorNone, 10, format, topDown, videoInfo2));

    // Bottom-up comes before top-down here, and 32 bits before 24.
    const struct
    {
        EColorFormat format;
        bool topDown;
    } capture[] = {{ColorRgb32, false}, {ColorRgb32, true}, {ColorRgb24, false}, {ColorRgb24, true}};
    for (int i = 0; i < 4; i++)
    {
        ASSERT_TRUE(UColorPreference::GetScreenCapturePreferedColor(i, format, topDown, videoInfo2));
        EXPECT_EQ(format, capture[i].format);
        EXPECT_EQ(topDown, capture[i].topDown);
        EXPECT_FALSE(videoInfo2);
    }
    EXPECT_FALSE(UColorPreference::GetScreenCapturePreferedColor(4, format, topDown, videoInfo2));
    // Two of the four rows above are 24-bit, and the list for that depth alone has as many.
    EXPECT_EQ(UColorPreference::sForScreenCapture24->GetItemCount(), 2);
    EXPECT_EQ(static_cast<const SColorPreference*>(UColorPreference::sForScreenCapture32->GetAt(0))->format,
              ColorRgb32);
}
} // namespace
