#pragma once

// What the filters' property pages share: the page list a filter names, and the module's resources, where
// the pages find their dialogs and titles.

#include "com/OleCtl.h"

#include <initializer_list>

struct SResourceTable;

class UPropertyPages
{
public:
    // The pages into a task-memory array; E_OUTOFMEMORY when it cannot be had.
    static HRESULT Name(CAUUID* pages, std::initializer_list<CLSID> identifiers);
    // The module's table in the resource chain from its load to its unload, as a factory template's
    // initialisation routine calls it.
    static void UseResources(const SResourceTable* table, BOOL loading);
};
