#include "uikit/DrawingUtils.h"

#include <cmath>

CFont* UDrawingUtils::sFont = nullptr;
CFont* UDrawingUtils::sCourier18Bold = nullptr;
CBrush* UDrawingUtils::sBlackBrush = nullptr;
CBrush* UDrawingUtils::sLightYellowBrush = nullptr;
CBrush* UDrawingUtils::sLightBlueBrush = nullptr;
CBrush* UDrawingUtils::sRedBrush = nullptr;
bool UDrawingUtils::sInitialized = false;

namespace
{
CFont* MakeFont(int height, int weight, const char* face, unsigned char charSet)
{
    auto* font = new CFont;
    // A negative height asks for the character height rather than the cell height.
    font->CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    return font;
}

// A coordinate a rotation left a rounding error away from a whole number counts as that number; others
// are cut toward zero.
LONG Truncate(double value)
{
    double nearest = std::round(value);
    if (std::fabs(value - nearest) < 1e-9)
        return static_cast<LONG>(nearest);
    return static_cast<LONG>(std::trunc(value));
}
} // namespace

bool UDrawingUtils::Initialize()
{
    if (sInitialized)
        return false;
    unsigned char charSet = GetDefaultCharSet();
    sFont = MakeFont(12, FW_NORMAL, "Arial", charSet);
    sCourier18Bold = MakeFont(18, FW_BOLD, "Courier New", charSet);
    sBlackBrush = new CBrush(RGB(0, 0, 0));
    sLightYellowBrush = new CBrush(RGB(255, 255, 128));
    sLightBlueBrush = new CBrush(RGB(174, 174, 255));
    sRedBrush = new CBrush(RGB(255, 0, 0));
    sInitialized = true;
    return true;
}

void UDrawingUtils::Terminate()
{
    if (!sInitialized)
        return;
    delete sFont;
    delete sCourier18Bold;
    delete sBlackBrush;
    delete sLightYellowBrush;
    delete sLightBlueBrush;
    delete sRedBrush;
    sFont = sCourier18Bold = nullptr;
    sBlackBrush = sLightYellowBrush = sLightBlueBrush = sRedBrush = nullptr;
    sInitialized = false;
}

unsigned char UDrawingUtils::GetDefaultCharSet()
{
    HDC dc = ::GetDC(nullptr);
    int charSet = ::GetTextCharset(dc);
    ::ReleaseDC(nullptr, dc);
    return static_cast<unsigned char>(charSet);
}

CFont* UDrawingUtils::GetFont()
{
    Initialize();
    return sFont;
}

CFont* UDrawingUtils::GetCourier18Bold()
{
    Initialize();
    return sCourier18Bold;
}

CBrush& UDrawingUtils::GetLightBlueBrush()
{
    return *sLightBlueBrush;
}

CBrush& UDrawingUtils::GetRedBrush()
{
    return *sRedBrush;
}

void UDrawingUtils::FillRect(CDC* dc, RECT* rect, ULONG color)
{
    CBrush brush(static_cast<COLORREF>(color));
    FillRect(dc, rect, &brush);
}

void UDrawingUtils::FillRect(CDC* dc, RECT* rect, CBrush* brush)
{
    RECT r{rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    dc->FillRect(&r, brush);
}

void UDrawingUtils::FrameRect(CDC* dc, RECT* rect)
{
    Initialize();
    FrameRect(dc, rect, sBlackBrush);
}

void UDrawingUtils::FrameRect(CDC* dc, RECT* rect, CBrush* brush)
{
    RECT r{rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    dc->FrameRect(&r, brush);
}

void UDrawingUtils::Line(CDC* dc, POINT& from, POINT& to)
{
    dc->MoveTo(from);
    dc->LineTo(to);
}

void UDrawingUtils::LineWithArrow(CDC* dc, POINT& from, POINT& to, int size)
{
    Line(dc, from, to);
    double angle = std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x));
    double c = std::cos(angle), s = std::sin(angle);
    int half = size / 2;
    // The head's corners relative to the tip, in the line's own frame, then turned onto the line.
    const double corners[2][2] = {{-static_cast<double>(size), -static_cast<double>(half)},
                                  {-static_cast<double>(size), static_cast<double>(half)}};
    POINT head[3] = {to, to, to};
    for (int i = 0; i < 2; ++i)
    {
        double x = corners[i][0] * c - corners[i][1] * s;
        double y = corners[i][0] * s + corners[i][1] * c;
        head[i + 1] = POINT{to.x + Truncate(x), to.y + Truncate(y)};
    }
    dc->Polygon(head, 3);
}

void UDrawingUtils::Refresh(CWnd* window)
{
    if (window && window->GetSafeHwnd())
        window->Invalidate(FALSE);
}

POINT UDrawingUtils::TranslatePoint(RealPoint& point)
{
    return POINT{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
}

RealPoint UDrawingUtils::TranslatePoint(POINT& point)
{
    return RealPoint{static_cast<double>(point.x), static_cast<double>(point.y)};
}

bool UDrawingUtils::Equal(RealPoint& a, RealPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

void UDrawingUtils::DrawBitmap(CDC* dc, CBitmap* bitmap, short x, short y)
{
    BITMAP info{};
    if (!dc || !bitmap || !bitmap->GetBitmap(&info))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(bitmap);
    dc->BitBlt(x - (info.bmWidth >> 1), y - (info.bmHeight >> 1), info.bmWidth, info.bmHeight, &memory, 0, 0,
               SRCCOPY);
    memory.SelectObject(old);
}
