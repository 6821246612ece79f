// The library's joined resource table: every area's records in it, found through the program's chain.

#include "mediapanels/MediapanelsResources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
template <typename T>
std::string DuplicateIds(const T* records, UINT count)
{
    std::set<UINT> seen;
    std::string duplicates;
    for (UINT i = 0; i < count; ++i)
        if (!seen.insert(records[i].id).second)
            duplicates += std::to_string(records[i].id) + " ";
    return duplicates;
}
} // namespace

TEST(MediapanelsResources, JoinsTheChainAsOneModule)
{
    HINSTANCE module = UMediapanelsResources::GetModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetResourceModule("mediapanels"), module);
    // Joining again keeps the one registration.
    UMediapanelsResources::Join();
    EXPECT_EQ(UMediapanelsResources::GetModule(), module);
    ASSERT_NE(UMediapanelsResources::GetTable(), nullptr);
}

// Two areas giving one id would make one of them unreachable.
TEST(MediapanelsResources, AreasDoNotShareIds)
{
    const SResourceTable* table = UMediapanelsResources::GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(DuplicateIds(table->dialogs, table->dialogCount), "");
    EXPECT_EQ(DuplicateIds(table->strings, table->stringCount), "");
    EXPECT_EQ(DuplicateIds(table->bitmaps, table->bitmapCount), "");
    EXPECT_EQ(DuplicateIds(table->icons, table->iconCount), "");
    EXPECT_EQ(DuplicateIds(table->menus, table->menuCount), "");
}

// A dialog of an earlier library with the same id would hide ours from the chain.
TEST(MediapanelsResources, DialogsAreFoundThroughTheChain)
{
    const SResourceTable* table = UMediapanelsResources::GetTable();
    ASSERT_NE(table, nullptr);
    for (UINT i = 0; i < table->dialogCount; ++i)
    {
        HINSTANCE foundIn = nullptr;
        const SDialogTemplate* found =
            FindDialogTemplate(nullptr, MAKEINTRESOURCE(table->dialogs[i].id), &foundIn);
        EXPECT_EQ(found, &table->dialogs[i]) << "dialog " << table->dialogs[i].id;
        EXPECT_EQ(foundIn, UMediapanelsResources::GetModule());
    }
}
