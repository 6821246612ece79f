#pragma once

// The names of the running application, from its process-wide id (StApplicationId).

#include "uikit/Export.h"

#include "ui/afx/String.h"
#include "win32/Types.h"

class UIKIT_API UApplicationUtils
{
public:
    // The application's key under the company key: "Feldana" for 55381, "Software" for any other id.
    static CString GetRegistryName(ULONG applicationId);
    // "Ostrel Feldana" for 55381, "Ostrel Software" for any other id.
    static CString GetApplicationName(ULONG applicationId);
    // The display name, a blank and the running executable's version as "major.minor.build".
    static CString GetApplicationNameWithVersion(ULONG applicationId);
};
