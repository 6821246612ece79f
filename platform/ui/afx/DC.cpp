/*
 * Gives GDI device contexts C++ owners and keeps shared wrappers for handles owned elsewhere. A
 * CDC holds its handle from Attach until Detach, DeleteDC or the destructor takes it away. The
 * window kinds get theirs from BeginPaint or GetDC and must clear it before the base destructor
 * runs, as that would call DeleteDC on what is left. Selecting an object hands back the previous
 * one, which the caller keeps in order to restore it.
 */
#include "ui/afx/DC.h"

#include "ui/afx/Wnd.h"

#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

CDC::~CDC()
{
    if (!mBorrowed && m_hDC)
        DeleteDC();
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach clears both members before the handle is deleted, so a second call finds null and
    // returns FALSE.
    return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    static std::mutex lock;
    static auto* map = new std::unordered_map<HDC, CDC*>;
    std::lock_guard<std::mutex> guard(lock);
    // The sweep runs only when a new handle meets 512 or more entries; a known handle keeps its
    // wrapper and costs no scan.
    if (map->size() >= 512 && !map->count(dc))
    {
        // Device contexts come and go with every paint: wrappers of those gone go first.
        for (auto it = map->begin(); it != map->end();)
        {
            if (::GetObjectType(it->first) == 0)
            {
                // mBorrowed is set on these wrappers, so the destructor leaves the handle alone.
                delete it->second;
                it = map->erase(it);
            }
            else
                ++it;
        }
    }
    // A new handle gets a null slot here, which the next lines fill.
    CDC*& slot = (*map)[dc];
    if (!slot)
    {
        slot = new CDC;
        slot->m_hDC = slot->m_hAttribDC = dc;
        slot->mBorrowed = true;
    }
    return slot;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)))
                  : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ stock = ::GetStockObject(index);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // The background colour with an opaque empty text fills without a brush, and is restored after.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // For a 10 by 10 box at 0,0 the top line covers x 0 to 8 and the left line y 0 to 8; the right
    // column x = 9 and the bottom row y = 9 run full length, so the shared corners take
    // bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return CSize(size);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_ps{}, m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

// EndPaint gives the DC back, so Detach must leave ~CDC a null handle.
CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

// Detach hands over the handle and clears it in one step, so ~CDC has nothing to delete.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
