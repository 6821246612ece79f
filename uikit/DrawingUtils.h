#pragma once

// The process-wide default fonts and brushes of the UI libraries, and a few drawing primitives.

#include "uikit/Export.h"

#include "corekit/RealPoint.h"
#include "ui/afx/DC.h"
#include "ui/afx/GdiObject.h"
#include "ui/afx/Wnd.h"
#include "win32/Types.h"

class UIKIT_API UDrawingUtils
{
public:
    // Creates the shared fonts and brushes unless they exist; true when it created them. Runs when the
    // library loads; Terminate deletes them when it unloads.
    static bool Initialize();
    static void Terminate();

    // The text character set of the desktop's device context.
    static unsigned char GetDefaultCharSet();

    // The shared "Arial" 12-pixel font and "Courier New" 18-pixel bold font (made first when needed).
    static CFont* GetFont();
    static CFont* GetCourier18Bold();
    // The shared brushes (made when the library loads).
    static CBrush& GetLightBlueBrush();
    static CBrush& GetRedBrush();

    // Rectangles with their right and bottom edges included.
    static void FillRect(CDC* dc, RECT* rect, ULONG color);
    static void FillRect(CDC* dc, RECT* rect, CBrush* brush);
    static void FrameRect(CDC* dc, RECT* rect);
    static void FrameRect(CDC* dc, RECT* rect, CBrush* brush);

    // Lines in the current pen; the arrow head is a polygon in the current pen and brush, its tip at `to`
    // and its base `size` pixels back along the line, `size` wide.
    static void Line(CDC* dc, POINT& from, POINT& to);
    static void LineWithArrow(CDC* dc, POINT& from, POINT& to, int size);

    // Invalidates the whole window without erasing; null is ignored.
    static void Refresh(CWnd* window);

    // Coordinates truncated toward zero, and back.
    static POINT TranslatePoint(RealPoint& point);
    static RealPoint TranslatePoint(POINT& point);
    static bool Equal(RealPoint& a, RealPoint& b);

    // Copies the bitmap centred on (x, y).
    static void DrawBitmap(CDC* dc, CBitmap* bitmap, short x, short y);

    static CFont* sFont;
    static CFont* sCourier18Bold;
    static CBrush* sBlackBrush;
    static CBrush* sLightYellowBrush;
    static CBrush* sLightBlueBrush;
    static CBrush* sRedBrush;
    static bool sInitialized;
};
