#pragma once

#include "uikit/Export.h"

// Opening a document, folder or web address with the desktop's handler for it.
class UIKIT_API UShellUtils
{
public:
    // The shell's "open" on the path or address, shown normally; the outcome is not reported. Nothing
    // happens for a null or empty text.
    static void Open(const char* fileOrAddress);
};
