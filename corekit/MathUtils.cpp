#include "corekit/MathUtils.h"

LONG UMathUtils::Round(double x)
{
    return static_cast<LONG>(x + 0.5);
}

LONGLONG UMathUtils::Round64(double x)
{
    return static_cast<LONGLONG>(x + 0.5);
}
