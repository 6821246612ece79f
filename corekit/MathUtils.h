#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

class COREKIT_API UMathUtils
{
public:
    // x + 0.5 with the fraction dropped toward zero: meant for non-negative values (-2.5 gives -2).
    static LONG Round(double x);
    static LONGLONG Round64(double x);
};
