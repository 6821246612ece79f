#include "ui/gdi/GdiDraw.h"

// Bound weakly while the window system's colours may be missing from a partial build.
UI_API DWORD GetSysColor(int index) __attribute__((weak));

namespace gdi
{

COLORREF SystemColor(int index) { return &GetSysColor ? GetSysColor(index) : RGB(192, 192, 192); }

} // namespace gdi
