#pragma once

// graphkit's resources: the texts of the start-up checks. The library joins the program's resource chain
// when it loads, so every module finds them by id (the program's own first).

#include "graphkit/Export.h"

#include "win32/Types.h"

enum EGraphkitString : unsigned int
{
    IDS_DIRECTX_REQUIRED = 4101,
    IDS_WMF_REQUIRED = 4102,
};

class GRAPHKIT_API UGraphkitResources
{
public:
    // Called by the library's start and stop.
    static void Join();
    static void Leave();
    // graphkit's own resource module, null while it has not joined.
    static HINSTANCE GetModule();
};
