#include "ui/gdi/GdiDraw.h"

namespace gdi
{

COLORREF SystemColor(int index)
{
    return GetSysColor(index);
}

} // namespace gdi
