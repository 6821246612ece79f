/*
 * Merges the resource tables of the library's areas into one table and registers it as a single
 * module. Join walks the linker section, copies the records by kind into vectors, and then builds
 * the table over them. Leave undoes this in reverse. The two statics hold the state between the
 * calls, and no lock guards them.
 */
#include "mediapanels/MediapanelsResources.h"

#include <vector>

// The linker gathers the areas' entries (MEDIAPANELS_RESOURCE_AREA) into one section and names its bounds.
// Weak: a library without any area still links, with both bounds null.
extern "C"
{
    extern const SResourceTable* const __start_mediapanels_resource_areas[]
        __attribute__((weak, visibility("hidden")));
    extern const SResourceTable* const __stop_mediapanels_resource_areas[]
        __attribute__((weak, visibility("hidden")));
}

namespace
{
// The records of every area, one array per kind; the table the chain keeps points into them.
struct SJoinedResources
{
    std::vector<SDialogTemplate> dialogs;
    std::vector<SMenuTemplate> menus;
    std::vector<SStringEntry> strings;
    std::vector<SPictureResource> bitmaps;
    std::vector<SPictureResource> icons;
    std::vector<SCursorResource> cursors;
    SResourceTable table{};
};

SJoinedResources* sJoined = nullptr;
HINSTANCE sModule = nullptr;

template <typename T>
void Append(std::vector<T>& into, const T* records, UINT count)
{
    // An area may leave a kind out with a null array, as the path panels do for menus and strings.
    if (records)
        into.insert(into.end(), records, records + count);
}

template <typename T>
UINT CountOf(const std::vector<T>& records)
{
    return static_cast<UINT>(records.size());
}

template <typename T>
const T* DataOf(const std::vector<T>& records)
{
    // An empty kind is given as null with a count of 0, the same form the areas' own tables use.
    return records.empty() ? nullptr : records.data();
}
} // namespace

void UMediapanelsResources::Join()
{
    if (sModule)
        return;
    sJoined = new SJoinedResources;
    // With both bounds null the loop ends at once, and an empty table is registered.
    for (auto* entry = __start_mediapanels_resource_areas; entry && entry < __stop_mediapanels_resource_areas;
         ++entry)
    {
        const SResourceTable* area = *entry;
        if (!area)
            continue;
        Append(sJoined->dialogs, area->dialogs, area->dialogCount);
        Append(sJoined->menus, area->menus, area->menuCount);
        Append(sJoined->strings, area->strings, area->stringCount);
        Append(sJoined->bitmaps, area->bitmaps, area->bitmapCount);
        Append(sJoined->icons, area->icons, area->iconCount);
        Append(sJoined->cursors, area->cursors, area->cursorCount);
    }
    // The addresses are taken after the last Append, because a growing vector moves its records
    // and would leave the table pointing at freed memory.
    const SJoinedResources& j = *sJoined;
    sJoined->table = {"mediapanels",      DataOf(j.dialogs), CountOf(j.dialogs), DataOf(j.menus),
                      CountOf(j.menus),   DataOf(j.strings), CountOf(j.strings), DataOf(j.bitmaps),
                      CountOf(j.bitmaps), DataOf(j.icons),   CountOf(j.icons),   DataOf(j.cursors),
                      CountOf(j.cursors)};
    sModule = RegisterResourceModule(&sJoined->table, FALSE);
}

void UMediapanelsResources::Leave()
{
    // The module leaves the chain before its records are deleted, so the chain does not keep a
    // table of freed memory.
    if (sModule)
        UnregisterResourceModule(sModule);
    sModule = nullptr;
    delete sJoined;
    sJoined = nullptr;
}

HINSTANCE UMediapanelsResources::GetModule()
{
    return sModule;
}

const SResourceTable* UMediapanelsResources::GetTable()
{
    return sModule ? &sJoined->table : nullptr;
}
