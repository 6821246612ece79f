// System metrics and colours, rectangles, and the text, key and colour helpers of the window system.

#include "ui/gdi/GdiObjects.h"
#include "ui/screen/Screen.h"
#include "ui/user/Window.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace ui
{

QString FromText(LPCSTR text)
{
    if (text == nullptr || IS_INTRESOURCE(text))
        return QString();
    return QString::fromUtf8(text);
}

std::string ToText(const QString& text)
{
    return text.toUtf8().toStdString();
}

int CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    int n = std::min((int)text.size(), size - 1);
    memcpy(buffer, text.data(), (size_t)n);
    buffer[n] = 0;
    return n;
}

QColor ColorFromRef(COLORREF ref)
{
    return QColor(GetRValue(ref), GetGValue(ref), GetBValue(ref));
}

COLORREF RefFromColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

bool ColorOfBrush(HBRUSH brush, QColor* color)
{
    if (brush == nullptr)
        return false;
    COLORREF ref = 0;
    ULONG_PTR value = (ULONG_PTR)brush;
    if (value >= 1 && value <= 31)
        ref = GetSysColor((int)value - 1);
    else if (!gdi::BrushColor(brush, &ref))
        return false;
    if (color)
        *color = ColorFromRef(ref);
    return true;
}

namespace
{

struct SKeyPair
{
    int qt;
    UINT vk;
};

const SKeyPair kKeys[] = {
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_End, VK_END},         {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},       {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},        {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Help, VK_HELP},       {Qt::Key_Plus, 0xBB},
    {Qt::Key_Equal, 0xBB},          {Qt::Key_Comma, 0xBC},         {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},         {Qt::Key_Slash, 0xBF},         {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_QuoteLeft, 0xC0},      {Qt::Key_BracketLeft, 0xDB},   {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD},   {Qt::Key_Apostrophe, 0xDE},    {Qt::Key_Asterisk, VK_MULTIPLY},
};

} // namespace

UINT VirtualKeyFromQt(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return (UINT)key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (UINT)(key - Qt::Key_F1);
    for (const SKeyPair& pair : kKeys)
        if (pair.qt == key)
            return pair.vk;
    return 0;
}

int QtKeyFromVirtualKey(UINT vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return (int)vk;
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (int)(vk - VK_F1);
    for (const SKeyPair& pair : kKeys)
        if (pair.vk == vk)
            return pair.qt;
    return 0;
}

} // namespace ui

namespace
{

// The X11 screen when there is one, else Qt's.
QRect ScreenRect()
{
    int width = 0, height = 0;
    if (screen::Size(&width, &height))
        return QRect(0, 0, width, height);
    if (QGuiApplication::instance() && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->geometry();
    return QRect(0, 0, 1024, 768);
}

QRect VirtualRect()
{
    if (screen::Available())
        return ScreenRect();
    if (QGuiApplication::instance() && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->virtualGeometry();
    return ScreenRect();
}

} // namespace

int GetSystemMetrics(int index)
{
    QRect screen = ScreenRect();
    switch (index)
    {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return screen.width();
        case SM_CYSCREEN:
            return screen.height();
        case SM_CYFULLSCREEN:
            return screen.height() - 19;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 16;
        case SM_CYCAPTION:
            return 19;
        case SM_CYMENU:
            return 19;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 15;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 112;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 27;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return 18;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXMAXIMIZED:
            return screen.width() + 8;
        case SM_CYMAXIMIZED:
            return screen.height() + 8;
        case SM_XVIRTUALSCREEN:
            return VirtualRect().left();
        case SM_YVIRTUALSCREEN:
            return VirtualRect().top();
        case SM_CXVIRTUALSCREEN:
            return VirtualRect().width();
        case SM_CYVIRTUALSCREEN:
            return VirtualRect().height();
        case SM_CMONITORS:
            return QGuiApplication::instance() ? std::max<int>(1, (int)QGuiApplication::screens().size()) : 1;
        default:
            return 0;
    }
}

DWORD GetSysColor(int index)
{
    // The classic scheme's colours.
    static const COLORREF kColors[] = {
        RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
        RGB(212, 208, 200),
    };
    if (index < 0 || index >= (int)(sizeof(kColors) / sizeof(kColors[0])))
        return 0;
    return kColors[index];
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID data, UINT)
{
    if (action == SPI_GETWORKAREA && data)
    {
        QRect r = ScreenRect();
        if (QGuiApplication::instance() && QGuiApplication::primaryScreen())
            r = QGuiApplication::primaryScreen()->availableGeometry();
        *static_cast<RECT*>(data) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    return FALSE;
}

UINT GetDoubleClickTime()
{
    return QGuiApplication::instance() ? (UINT)QApplication::doubleClickInterval() : 500;
}

BOOL MessageBeep(UINT)
{
    if (QApplication::instance())
        QApplication::beep();
    return TRUE;
}

// ---- Rectangles ---------------------------------------------------------------------------------------

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dest, LPCRECT source)
{
    if (!dest || !source)
        return FALSE;
    *dest = *source;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(LPCRECT rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r))
    {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    if (!dest || !a || !b)
        return FALSE;
    if (IsRectEmpty(a))
    {
        if (IsRectEmpty(b))
        {
            SetRectEmpty(dest);
            return FALSE;
        }
        *dest = *b;
        return TRUE;
    }
    if (IsRectEmpty(b))
    {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT inter;
    if (IntersectRect(&inter, a, b))
    {
        // Only a cut that leaves a rectangle changes it.
        if (inter.top == a->top && inter.bottom == a->bottom)
        {
            if (inter.left == a->left)
                r.left = inter.right;
            else if (inter.right == a->right)
                r.right = inter.left;
        }
        else if (inter.left == a->left && inter.right == a->right)
        {
            if (inter.top == a->top)
                r.top = inter.bottom;
            else if (inter.bottom == a->bottom)
                r.bottom = inter.top;
        }
    }
    if (IsRectEmpty(&r))
    {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL EqualRect(LPCRECT a, LPCRECT b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
