#pragma once

#include "mediapanels/Export.h"

#include "ui/Resources.h"

// mediapanels' place in the program's resource chain.
//
// Each area of the library keeps its dialog templates, strings, bitmaps and icons in a table of its own
// (an SResourceTable whose module name names the area), in its own file, and hands it to the library with
//
//     MEDIAPANELS_RESOURCE_AREA(kTable);
//
// at namespace scope of that file. The macro runs no code: it puts the table's address into a section of
// the library, and the library's start joins the records of every area found there into its one table,
// registered as the module "mediapanels". So no central list names the areas, and no static object is
// built before the join. Only files of the library itself can contribute (a test program is a module of
// its own). Ids must be unique over all areas; the library's tests check it.
#define MEDIAPANELS_RESOURCE_AREA(table)                                                                     \
    [[gnu::used,                                                                                             \
      gnu::section(                                                                                          \
          "mediapanels_resource_areas")]] static const SResourceTable* const sMediapanelsArea_##table =      \
        &(table)

class MEDIAPANELS_API UMediapanelsResources
{
public:
    // Called by the library's start and stop; joining twice keeps the first registration.
    static void Join();
    static void Leave();
    // mediapanels' resource module, null while it has not joined.
    static HINSTANCE GetModule();
    // The joined table, null while it has not joined.
    static const SResourceTable* GetTable();
};
