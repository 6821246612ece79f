/*
 * Wraps a GDI device context so that drawing code can work with wrapper objects, points and
 * strings instead of raw handles. The inline methods forward straight to GDI on m_hDC, so colours,
 * modes and selected objects are state of the device context itself and not of the CDC. Ownership
 * rests on m_hDC and mBorrowed: a handle still held at destruction is deleted unless it is
 * borrowed. The two window classes remember their window, since giving the DC back needs it again.
 */
#pragma once

// CDC and its window kinds: CPaintDC (BeginPaint/EndPaint) and CClientDC (GetDC/ReleaseDC).

#include "ui/afx/GdiObject.h"
#include "ui/afx/Object.h"
#include "ui/afx/Point.h"
#include "ui/afx/Rect.h"
#include "ui/afx/Size.h"
#include "ui/afx/String.h"
#include "ui/Export.h"
#include "ui/WinGdi.h"

class CWnd;

class UI_API CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    // A DC made by CreateCompatibleDC is deleted with the object; an attached one too, unless detached.
    ~CDC() override;
    // Two copies would both delete the same handle, so copying is ruled out.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // Attach, Detach and FromHandle change it together with m_hDC; the drawing methods use m_hDC.
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // A null handle returns FALSE and leaves the current one in place.
    BOOL Attach(HDC dc);
    // The caller takes over the handle and must free it the way it was obtained.
    HDC Detach();
    // A null dc asks for a memory DC that matches the screen. It starts with a 1 by 1 monochrome
    // bitmap, so select a bitmap before drawing.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // A wrapper that does not own the DC; it lives as long as the process (null for null).
    static CDC* FromHandle(HDC dc);

    // The previous object, as a wrapper that does not own it (null when none was selected).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Returns the raw previous handle, with no wrapper looked up.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    void FillRect(LPCRECT rect, CBrush* brush)
    {
        ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
    }
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush)
    {
        ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
    }
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    // cx and cy are width and height; the frame is one unit thick and lies inside them.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }

    // src may be null for raster operations that read no source, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                    int srcHeight, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth,
                            srcHeight, rop);
    }
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop)
    {
        return ::PatBlt(m_hDC, x, y, width, height, rop);
    }
    // Returns the previous mode, which lets the caller restore it.
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    // rect is writable because DT_CALCRECT stores the measured size in it instead of drawing; a
    // count of -1 means the text ends at its null.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
    {
        return ::DrawTextA(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
    }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text)
    {
        return ::TextOutA(m_hDC, x, y, text, text.GetLength());
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count,
                    const INT* widths = nullptr)
    {
        return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, widths);
    }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int GetROP2() const { return ::GetROP2(m_hDC); }

    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }

protected:
    // Set by FromHandle for wrappers of handles owned elsewhere. Only the destructor looks at it;
    // an explicit DeleteDC call still deletes the handle.
    bool mBorrowed = false;
};

class UI_API CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)

public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    // Filled by BeginPaint and needed again by EndPaint; rcPaint bounds the area to redraw.
    PAINTSTRUCT m_ps;

protected:
    // Kept because EndPaint must name the window that was given to BeginPaint.
    HWND m_hWnd;
};

class UI_API CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)

public:
    // A null window gives a DC of the screen.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
