// Default message processing of windows and of the built-in controls.

#include "ui/CommCtrl.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/user/MessageQueue.h"
#include "ui/user/Window.h"
#include "ui/WinGdi.h"

#include <QPalette>
#include <QWidget>

using namespace ui;

// Supplies the fallback answers to window messages and the layer that ties the built-in controls
// to them. A control's messages enter ControlProc, which offers them to the control object's
// Handle and passes most unhandled ones on to DefWindowProc, while mouse and key input stops
// there. Controls report to their parent by WM_COMMAND or WM_NOTIFY. Colours are asked for:
// ApplyControlColors sends the parent a WM_CTLCOLOR message and carries the answer into the
// widget's palette. The shared state lives in the CWindow record found from the handle.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindow* w = FindWindowObject(hwnd);
    if (w == nullptr)
        return 0;
    switch (message)
    {
        case WM_NCCREATE:
            return TRUE;
        case WM_SETTEXT:
            // A null pointer or an integer resource id in place of a string gives empty text, so a
            // small number is not read as an address.
            w->text = (lParam && !IS_INTRESOURCE((LPCSTR)lParam)) ? (LPCSTR)lParam : "";
            if (w->frame && w->frame->isWindow())
                w->frame->setWindowTitle(FromText(w->text.c_str()));
            return TRUE;
        case WM_GETTEXT:
            return CopyText(w->text, (LPSTR)lParam, (int)wParam);
        case WM_GETTEXTLENGTH:
            return (LRESULT)w->text.size();
        case WM_SETFONT:
            w->font = (HFONT)wParam;
            if (LOWORD(lParam))
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return (LRESULT)w->font;
        case WM_SETICON:
        {
            HICON old = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
            if (wParam == ICON_SMALL)
                w->iconSmall = (HICON)lParam;
            else
                w->iconBig = (HICON)lParam;
            // The frame shows whichever icon was set last, small or big; a handle without an icon
            // object leaves it unchanged.
            if (w->frame && w->frame->isWindow())
                if (SIconObject* icon = IconObject((HICON)lParam))
                    w->frame->setWindowIcon(QIcon(QPixmap::fromImage(icon->image)));
            return (LRESULT)old;
        }
        case WM_GETICON:
            return (LRESULT)(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of the command are not part of its identity, so they are masked
            // off: 0xF063 becomes 0xF060, which is SC_CLOSE.
            switch (wParam & 0xFFF0)
            {
                case SC_CLOSE:
                    // Goes through WM_CLOSE instead of destroying at once, so the window's own
                    // procedure can refuse or ask first.
                    SendMessage(hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_PAINT:
        {
            // What BeginPaint and EndPaint would do: erase when asked, then validate.
            if (TakeEraseFlag(hwnd))
                if (QImage* image = GetClientImage(hwnd))
                {
                    // Describes the client image's own memory, so what the erase handler draws
                    // lands directly in that image.
                    gdi::SSurface surface;
                    surface.bits = image->bits();
                    surface.width = image->width();
                    surface.height = image->height();
                    surface.stride = (int)image->bytesPerLine();
                    surface.bitsPerPixel = 32;
                    surface.setBits = 0xFF000000;
                    RECT clip{0, 0, image->width(), image->height()};
                    if (HDC dc = gdi::CreateWindowDc(hwnd, surface, clip, true))
                    {
                        // Sent as a message so that a window can paint its own background; if it
                        // does not, the WM_ERASEBKGND case below fills with the class brush.
                        SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
                        // The handler has run in between, so the record is looked up again from
                        // the handle before it is destroyed.
                        if (gdi::SDc* record = gdi::LookupDc(dc))
                            gdi::DestroyWindowDc(record);
                    }
                }
            ValidatePaint(hwnd);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, (HDC)wParam, w->windowClass->background);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        {
            bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
            HDC dc = (HDC)wParam;
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
            // A system colour index plus one stands for a brush by Win32 convention: COLOR_WINDOW
            // is 5 and goes out as 6. The added one keeps index 0 apart from a null brush.
            return (LRESULT)(ULONG_PTR)((window ? COLOR_WINDOW : COLOR_3DFACE) + 1);
        }
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_SETCURSOR:
            return FALSE;
        case WM_RBUTTONUP:
        {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &p);
            // The click arrives in client coordinates but WM_CONTEXTMENU carries screen
            // coordinates. Each is packed in 16 bits with its sign: -10 travels as 0xFFF6 and is
            // read back as -10.
            SendMessage(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM((short)p.x, (short)p.y));
            return 0;
        }
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
            // A child hands these to its parent, whose procedure may pass them further up; the
            // climb ends at a window that is no child.
            if (w->IsChild() && IsLiveWindow(w->parent))
                return SendMessage(w->parent, message, wParam, lParam);
            return 0;
        case WM_WINDOWPOSCHANGED:
            SendSizeAndMove(w);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_NOTIFYFORMAT:
            return 1; // NFR_ANSI
        case WM_CANCELMODE:
            if (GetCapture() == hwnd)
                ReleaseCapture();
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 takes the same path as the system menu: WM_SYSCOMMAND, then WM_CLOSE, then
            // DestroyWindow.
            if (wParam == VK_F4 && !w->IsChild())
                SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        default:
            return 0;
    }
}

namespace ui
{

// Fills the whole client area and returns 1, or returns 0 without a brush or device context so
// that the sender knows nothing was erased. DefDlgProc uses it too, with the brush from
// WM_CTLCOLORDLG.
LRESULT EraseBackground(HWND hwnd, HDC dc, HBRUSH brush)
{
    if (brush == nullptr || dc == nullptr)
        return 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    return 1;
}

HWND CControl::Hwnd() const
{
    return mWindow->handle;
}

HWND CControl::Parent() const
{
    return mWindow->parent;
}

int CControl::Id() const
{
    return (int)mWindow->id;
}

DWORD CControl::Style() const
{
    return mWindow->style;
}

// Packs the id in the low word and the code in the high word: id 1001 with code 5 gives
// 0x000503E9. Both are cut to 16 bits.
void CControl::NotifyCommand(UINT code) const
{
    HWND parent = Parent();
    if (IsLiveWindow(parent))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM((WORD)Id(), (WORD)code), (LPARAM)Hwnd());
}

// Fills the header in place and sends its address, so a larger notification structure must begin
// with the NMHDR. Returns the parent's answer, or 0 when the parent is gone.
LRESULT CControl::NotifyParent(NMHDR* header, UINT code) const
{
    header->hwndFrom = Hwnd();
    header->idFrom = (UINT_PTR)Id();
    header->code = code;
    HWND parent = Parent();
    if (!IsLiveWindow(parent))
        return 0;
    return SendMessage(parent, WM_NOTIFY, (WPARAM)Id(), (LPARAM)header);
}

// Treats every message but WM_SETFOCUS as a loss of focus. It leaves handled false so that
// ControlProc still runs the default processing, which makes the returned 0 irrelevant.
LRESULT CControl::FocusCommand(UINT message, UINT setCode, UINT killCode, bool notify, bool& handled) const
{
    if (notify)
        NotifyCommand(message == WM_SETFOCUS ? setCode : killCode);
    handled = false;
    return 0;
}

LRESULT CControl::FocusNotify(UINT message, bool& handled) const
{
    NMHDR header{};
    NotifyParent(&header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    handled = false;
    return 0;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindow* w = FindWindowObject(hwnd);
    if (w == nullptr || !w->control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        (message >= WM_KEYFIRST && message <= WM_KEYLAST))
    {
        MarkDefaultReached();
        bool handled = false;
        LRESULT r = w->control->Handle(message, wParam, lParam, handled);
        // Input the control declines ends here with 0, so DefWindowProc does not turn a right
        // click into WM_CONTEXTMENU or pass the wheel to the parent.
        return handled ? r : 0;
    }
    switch (message)
    {
        case WM_PAINT:
            MarkDefaultReached();
            // update() only schedules a repaint, so nothing is drawn inside this call.
            if (w->paintDepth == 0 && w->client)
                w->client->update();
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased without drawing, which keeps the class brush off
            // the widget.
            return 1;
        case WM_SETFONT:
            w->font = (HFONT)wParam;
            // A null font is recorded but leaves the widget's font alone. The message then goes on
            // to the control, and to DefWindowProc if unhandled, which looks at the redraw flag.
            if (w->client && wParam)
                w->client->setFont(gdi::FontOf((HFONT)wParam));
            break;
        case WM_GETDLGCODE:
        {
            bool handled = false;
            LRESULT r = w->control->Handle(message, wParam, lParam, handled);
            return handled ? r : w->control->DialogCode();
        }
        default:
            break;
    }
    bool handled = false;
    LRESULT r = w->control->Handle(message, wParam, lParam, handled);
    if (handled)
        return r;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void ApplyControlColors(CWindow* w)
{
    if (!w->control || !w->client)
        return;
    UINT message = w->control->ColorMessage();
    HWND parent = w->parent;
    if (message == 0 || !IsLiveWindow(parent))
        return;
    // The parent needs a device context to set colours in, but nothing drawn there is shown, so
    // one shared pixel is enough.
    static QImage sScratch(1, 1, QImage::Format_RGB32);
    gdi::SSurface surface;
    surface.bits = sScratch.bits();
    surface.width = 1;
    surface.height = 1;
    surface.stride = (int)sScratch.bytesPerLine();
    surface.bitsPerPixel = 32;
    RECT clip{0, 0, 1, 1};
    HDC dc = gdi::CreateWindowDc(w->handle, surface, clip, false);
    if (dc == nullptr)
        return;
    // Copied before the send because the parent's handler may destroy this control, after which w
    // must not be touched.
    HWND hwnd = w->handle;
    HBRUSH brush = (HBRUSH)SendMessage(parent, message, (WPARAM)dc, (LPARAM)hwnd);
    // Read before the device context is destroyed, since the parent's choice is stored in it.
    COLORREF text = GetTextColor(dc);
    if (gdi::SDc* record = gdi::LookupDc(dc))
        gdi::DestroyWindowDc(record);
    if (!IsLiveWindow(hwnd))
        return;
    QColor background;
    // A brush that yields no colour leaves the background roles as they are; the text colour is
    // still applied.
    bool hasBackground = ColorOfBrush(brush, &background);
    QPalette palette = w->client->palette();
    QPalette next = palette;
    QColor textColor = ColorFromRef(text);
    next.setColor(QPalette::WindowText, textColor);
    next.setColor(QPalette::Text, textColor);
    next.setColor(QPalette::ButtonText, textColor);
    if (hasBackground)
    {
        next.setColor(QPalette::Window, background);
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
            next.setColor(QPalette::Base, background);
        next.setColor(QPalette::Button, background);
    }
    // Setting a palette notifies and repaints the widget, so an unchanged one is skipped.
    if (next != palette)
    {
        w->client->setPalette(next);
        // Qt does not fill a plain child widget from its palette unless told to, so the static's
        // new background would not show.
        if (hasBackground && message == WM_CTLCOLORSTATIC)
            w->client->setAutoFillBackground(true);
    }
}

} // namespace ui
