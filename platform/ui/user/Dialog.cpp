// Dialogs from resource templates: dialog units, creation of the controls, WM_INITDIALOG, the default
// dialog procedure, modal loops, keyboard navigation and the dialog item functions.

#include "ui/gdi/GdiObjects.h"
#include "ui/Resources.h"
#include "ui/TestHook.h"
#include "ui/user/MessageQueue.h"
#include "ui/user/Window.h"
#include "ui/WinGdi.h"
#include "win32/Error.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <map>

namespace ui
{
namespace
{

// Creates dialogs from templates, runs them and serves their items. CreateDialogIndirectParam
// scales dialog units by the font, makes the window and its controls, then sends WM_INITDIALOG;
// DialogBoxIndirectParam adds the disabled owner and the modal loop that EndDialog ends. Messages
// go to DefDlgProc, which asks the caller's dialog procedure before applying defaults. Keys pass
// from IsDialogMessage to HandleDialogKey, with focus moving along the list Flatten builds. The
// ended flag, result and default id are kept in the CWindow record, and handles are checked again
// where a handler may have destroyed the window.
int MulDivRound(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in double, so it cannot overflow an int.
    double exact = (double)value * numerator / denominator;
    // Halves round away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -10.5 gives -11.
    return (int)(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
}

// Every window of the dialog's tab walk: children in order, descending into control parents.
void Flatten(HWND parent, std::vector<HWND>& out)
{
    CWindow* p = FindWindowObject(parent);
    if (!p)
        return;
    for (HWND child : p->children)
    {
        CWindow* c = FindWindowObject(child);
        if (!c || c->destroying)
            continue;
        // The container itself is not listed, only what it holds. A built-in control with this
        // style stays a single entry.
        if ((c->exStyle & WS_EX_CONTROLPARENT) && !c->IsControl())
        {
            // A hidden or disabled container drops out with all its contents. Hidden leaves, in
            // contrast, stay in the list and are passed over later by TabStop.
            if (IsWindowVisible(child) && IsWindowEnabled(child))
                Flatten(child, out);
            continue;
        }
        out.push_back(child);
    }
}

bool TabStop(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return w && (w->style & WS_TABSTOP) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

void FocusControl(HWND control)
{
    SetFocus(control);
    // Controls that report DLGC_HASSETSEL get their whole text selected (0 to -1), so that typing
    // replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

// Asks by message so that the dialog procedure can name the default. Without an answer marked
// DC_HASDEFID it tries IDOK, and the result is null if no direct child has the id.
HWND DefaultButton(HWND dialog)
{
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    return GetDlgItem(dialog, id);
}

} // namespace

// The flag covers dialogs with a class name of their own, the name covers windows created directly
// with the dialog class.
bool IsDialogWindow(CWindow* w)
{
    return w && (w->dialog || w->windowClass->name == "#32770");
}

// Returns the outermost dialog, not the nearest: found is overwritten on the way up until a window
// that is no child. A control on an embedded page therefore yields the dialog around the page.
HWND FindDialogOf(HWND hwnd)
{
    HWND found = nullptr;
    CWindow* w = FindWindowObject(hwnd);
    while (w)
    {
        if (IsDialogWindow(w))
            found = w->handle;
        if (!w->IsChild())
            break;
        w = FindWindowObject(w->parent);
    }
    return found;
}

// Defaults are filled in before the key is built, so a null face and an explicit "MS Sans Serif"
// share one entry. The font belongs to the cache, and callers must not delete it.
HFONT DialogFont(const char* face, int pointSize)
{
    // Kept for the life of the process, shared by every dialog.
    static auto& sFonts = *new std::map<std::pair<std::string, int>, HFONT>;
    std::string name = face && *face ? face : "MS Sans Serif";
    if (pointSize <= 0)
        pointSize = 8;
    auto key = std::make_pair(name, pointSize);
    auto found = sFonts.find(key);
    if (found != sFonts.end())
        return found->second;
    // Points at 96 dots per inch, as the dialog manager's screen has.
    int height = -MulDivRound(pointSize, 96, 72);
    // The height is negative to ask for character height instead of cell height: 8 points are 8 *
    // 96 / 72 = 10.67, passed as -11.
    HFONT font =
        CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, name.c_str());
    sFonts[key] = font;
    return font;
}

SIZE DialogBaseUnits(HFONT font)
{
    // Font metrics need the Qt application object, and this may be the first call that touches the
    // UI.
    InitUiApplication();
    QFontMetrics metrics(gdi::FontOf(font ? font : DialogFont(nullptr, 8)));
    int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    SIZE base;
    // The width covers 52 letters, so dividing by 26 gives twice the average, and adding one
    // before halving rounds it: 312 gives 12 and then 6, 338 gives 13 and then 7.
    base.cx = (width / 26 + 1) / 2;
    base.cy = metrics.height();
    return base;
}

// Returns true when the key has been used up and false when the focused control should get it. The
// control's WM_GETDLGCODE answer decides between the two.
bool HandleDialogKey(HWND dialog, HWND focus, UINT vk, bool shift)
{
    if (!IsLiveWindow(dialog))
        return false;
    // Lets the control see the very key in question, since its answer may depend on it.
    MSG msg{focus, WM_KEYDOWN, vk, 1, 0, {0, 0}};
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, vk, (LPARAM)&msg) : 0;
    switch (vk)
    {
        case VK_TAB:
        {
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                return false;
            HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE);
            if (next)
                FocusControl(next);
            return true;
        }
        case VK_RETURN:
        {
            if (code & DLGC_WANTALLKEYS)
                return false;
            HWND button = nullptr;
            // A focused push button wins over the dialog's default, whether or not it is currently
            // drawn as the default one.
            if (focus && (code & DLGC_DEFPUSHBUTTON))
                button = focus;
            else if (focus && (code & DLGC_UNDEFPUSHBUTTON))
                button = focus;
            else
                button = DefaultButton(dialog);
            int id = button ? GetDlgCtrlID(button) : IDOK;
            // A disabled button swallows Enter with a beep, so the key does not reach the control
            // either.
            if (button && !IsWindowEnabled(button))
            {
                MessageBeep(0);
                return true;
            }
            // The command goes to the button's own parent, which can be an embedded page. With no
            // button at all the dialog gets IDOK and a null handle.
            HWND owner = button ? GetParent(button) : dialog;
            SendMessage(owner ? owner : dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
            return true;
        }
        case VK_ESCAPE:
        {
            // Wanting all keys is not enough to keep Escape: a control that reports
            // DLGC_HASSETSEL, as edit controls do, still lets it cancel the dialog.
            if ((code & DLGC_WANTALLKEYS) && (code & DLGC_WANTMESSAGE) && !(code & DLGC_HASSETSEL))
                return false;
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel))
                return true;
            // IDCANCEL is sent even when the dialog has no such button; lParam is then null.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
            return true;
        }
        default:
            return false;
    }
}

void OfferDialogToTestHook(HWND dialog, UINT templateId)
{
    // The timer fires only when an event loop runs, which for DialogBoxIndirectParam is the modal
    // loop it starts right after this call. The handle is captured, not the record, as the dialog
    // may be gone by then.
    QTimer::singleShot(0,
                       [dialog, templateId]()
                       {
                           CWindow* w = FindWindowObject(dialog);
                           if (!w || w->destroying || w->dialogEnded)
                               return;
                           SPromptRequest request;
                           request.kind = EPromptKind::Dialog;
                           request.dialog = dialog;
                           request.owner = w->owner;
                           request.templateId = templateId;
                           request.caption = w->text;
                           SPromptAnswer answer;
                           if (!AskPromptResponder(request, answer))
                               return;
                           // The responder may have closed the dialog itself, so its state is
                           // checked again before the answer is applied.
                           w = FindWindowObject(dialog);
                           if (w && !w->destroying && !w->dialogEnded)
                               EndDialog(dialog, answer.result);
                       });
}

} // namespace ui

using namespace ui;

// Returns null if a step fails or if a handler destroys the dialog on the way. The order matters:
// the dialog procedure and font are in place before the controls are made, and all controls exist
// before WM_INITDIALOG.
HWND CreateDialogIndirectParam(HINSTANCE instance, const SDialogTemplate* t, HWND parent, DLGPROC proc,
                               LPARAM param)
{
    InitUiApplication();
    if (t == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const char* face = (t->faceName && *t->faceName) ? t->faceName : "MS Sans Serif";
    HFONT font = DialogFont(face, t->pointSize ? t->pointSize : 8);
    SIZE base = DialogBaseUnits(font);
    // Scales both corners instead of the size, so that neighbours still meet. With base.cx 6, x 3
    // and cx 3 give 5 to 9, and a control at x 6 starts at 9; scaling cx alone would give a width
    // of 5 and an overlap.
    auto map = [&](int x, int y, int cx, int cy)
    {
        RECT r{MulDivRound(x, base.cx, 4), MulDivRound(y, base.cy, 8), MulDivRound(x + cx, base.cx, 4),
               MulDivRound(y + cy, base.cy, 8)};
        return r;
    };

    // Kept hidden while it is built; the template's own flag is consulted again at the end.
    DWORD style = t->style & ~(DWORD)WS_VISIBLE;
    DWORD exStyle = t->exStyle;
    // An embedded page loses its caption, and the control-parent style makes Flatten descend into
    // it.
    if (style & DS_CONTROL)
    {
        style &= ~(DWORD)(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    HMENU menu = nullptr;
    // For a child window the menu argument of CreateWindowEx means its id, so only other windows
    // load a menu.
    if (t->menu && !(style & WS_CHILD))
        menu = LoadMenu(instance, t->menu);

    RECT r = map(t->x, t->y, t->cx, t->cy);
    // The template gives the size of the client area; borders, caption and menu are added around
    // it.
    RECT window{0, 0, r.right - r.left, r.bottom - r.top};
    AdjustWindowRectEx(&window, style, menu != nullptr, exStyle);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    int x = r.left;
    int y = r.top;
    // A child's position stays relative to its parent; the others need screen coordinates.
    if (!(style & WS_CHILD))
    {
        HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        if (style & (DS_CENTER | DS_CENTERMOUSE))
        {
            RECT area;
            if (owner)
                GetWindowRect(owner, &area);
            else
                SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
            // An area from 0 to 1920 and a width of 400 put the left edge at 760.
            x = area.left + (area.right - area.left - width) / 2;
            y = area.top + (area.bottom - area.top - height) / 2;
        }
        else if (!(style & DS_ABSALIGN) && parent)
        {
            POINT origin{0, 0};
            ClientToScreen(parent, &origin);
            x += origin.x;
            y += origin.y;
        }
    }

    LPCSTR className = t->className ? t->className : "#32770";
    HWND dialog = CreateWindowEx(exStyle, className, t->caption ? t->caption : "", style, x, y, width, height,
                                 parent, (style & WS_CHILD) ? nullptr : menu, instance, nullptr);
    // No window took over the menu, so it is released here.
    if (dialog == nullptr)
    {
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    CWindow* w = FindWindowObject(dialog);
    w->dialog = true;
    // A class of its own may reserve fewer extra bytes than a dialog uses, so room up to and
    // including DWLP_USER is made before the procedure is stored there.
    if (w->extra.size() < (size_t)DWLP_USER + sizeof(LONG_PTR))
        w->extra.resize((size_t)DWLP_USER + sizeof(LONG_PTR), 0);
    // Stored only after creation, so the dialog procedure does not see the messages sent while the
    // window was being created.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, (LONG_PTR)proc);
    SendMessage(dialog, WM_SETFONT, (WPARAM)font, FALSE);
    if (!IsWindow(dialog))
        return nullptr;

    for (UINT i = 0; i < t->controlCount; ++i)
    {
        const SDialogControl& c = t->controls[i];
        RECT cr = map(c.x, c.y, c.cx, c.cy);
        HWND control =
            CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className, c.text, c.style | WS_CHILD, cr.left,
                           cr.top, cr.right - cr.left, cr.bottom - cr.top, dialog,
                           reinterpret_cast<HMENU>((INT_PTR)c.id), instance, nullptr);
        // Tested before the control's handle, because a null control may just mean that the dialog
        // was destroyed during the call.
        if (!IsWindow(dialog))
            return nullptr;
        if (control == nullptr)
        {
            // With DS_NOFAILCREATE a control that cannot be made is left out; otherwise one
            // failure gives up the whole dialog.
            if (style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, (WPARAM)font, FALSE);
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT result = SendMessage(dialog, WM_INITDIALOG, (WPARAM)first, param);
    if (!IsWindow(dialog))
        return nullptr;
    // A nonzero answer to WM_INITDIALOG asks for focus on the control passed along; zero means the
    // procedure has dealt with focus itself.
    if (result && first)
        FocusControl(first);
    // A procedure may call EndDialog during WM_INITDIALOG, and such a dialog must not appear.
    if ((t->style & WS_VISIBLE) && !FindWindowObject(dialog)->dialogEnded)
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    HINSTANCE found = nullptr;
    const SDialogTemplate* t = FindDialogTemplate(instance, name, &found);
    if (t == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Uses the module in which the template was found, so that its menu is loaded from there too.
    return CreateDialogIndirectParam(found, t, parent, proc, param);
}

// Returns the value given to EndDialog, -1 when the dialog could not be created, or 0 when it went
// away without a result.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const SDialogTemplate* t, HWND parent, DLGPROC proc,
                               LPARAM param)
{
    InitUiApplication();
    if (t == nullptr)
        return -1;
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    // Works on a copy without WS_VISIBLE, so the dialog is first shown after its owner has been
    // disabled and the caller's template stays unchanged.
    SDialogTemplate visible = *t;
    visible.style &= ~(DWORD)WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParam(instance, &visible, parent, proc, param);
    if (dialog == nullptr)
        return -1;
    // Remembered so that an owner already disabled by someone else, such as an outer modal dialog,
    // is not enabled at the end.
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled)
        EnableWindow(owner, FALSE);
    CWindow* w = FindWindowObject(dialog);
    // If WM_INITDIALOG already ended the dialog, it is neither shown nor given a loop, and the
    // stored result is returned.
    if (w && !w->dialogEnded)
    {
        ShowWindow(dialog, SW_SHOWNORMAL);
        OfferDialogToTestHook(dialog, t->id);
        RunModalLoop(dialog);
    }
    // Handlers ran during the loop, so the old pointer may be stale. The result is copied out
    // before DestroyWindow below, since it lives in the window's record.
    w = FindWindowObject(dialog);
    INT_PTR result = (w && w->dialogEnded) ? w->dialogResult : 0;
    // Comes before the dialog is destroyed, as a disabled owner could not become the active window
    // in its place.
    if (ownerEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    HINSTANCE found = nullptr;
    const SDialogTemplate* t = FindDialogTemplate(instance, name, &found);
    if (t == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return DialogBoxIndirectParam(found, t, parent, proc, param);
}

// Records the result and stops the loop but does not destroy the window itself, because
// DialogBoxIndirectParam still reads the result from its record. This also lets it be called from
// within the dialog procedure.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    CWindow* w = FindWindowObject(dialog);
    if (!w)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    w->dialogEnded = true;
    w->dialogResult = result;
    // Hidden now, destroyed when its loop has ended; a modal dialog's owner takes input again first.
    if (IsInModalLoop(dialog) && w->owner && !IsWindowEnabled(w->owner))
        EnableWindow(w->owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    EndModalLoop(dialog);
    return TRUE;
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w)
        return 0;
    DLGPROC proc = (DLGPROC)GetWindowLongPtr(hwnd, DWLP_DLGPROC);
    if (proc)
    {
        INT_PTR r = proc(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the dialog, in which case neither w nor the message
        // result can be read any more.
        if (!IsLiveWindow(hwnd))
            return r;
        if (r)
        {
            // For the messages listed the return value is itself the answer, such as a brush or an
            // index. For the others nonzero only means handled, and the answer is taken from
            // DWLP_MSGRESULT, which the procedure must set when the sender reads it.
            switch (message)
            {
                case WM_CTLCOLORMSGBOX:
                case WM_CTLCOLOREDIT:
                case WM_CTLCOLORLISTBOX:
                case WM_CTLCOLORBTN:
                case WM_CTLCOLORDLG:
                case WM_CTLCOLORSCROLLBAR:
                case WM_CTLCOLORSTATIC:
                case WM_COMPAREITEM:
                case WM_VKEYTOITEM:
                case WM_CHARTOITEM:
                case WM_QUERYDRAGICON:
                case WM_INITDIALOG:
                    return r;
                default:
                    return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
            }
        }
    }
    switch (message)
    {
        case WM_INITDIALOG:
            // Without a procedure nobody has chosen a focus, so TRUE lets the creating code set
            // it.
            return proc ? 0 : TRUE;
        case WM_CLOSE:
        {
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            // A disabled Cancel button also blocks closing the dialog by its frame.
            if (cancel && !IsWindowEnabled(cancel))
            {
                MessageBeep(0);
                return 0;
            }
            // Closing only turns into a Cancel command; the dialog stays until the handler of that
            // command ends it. It is posted, so it runs after the current message is finished.
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
            return 0;
        }
        case WM_ERASEBKGND:
            // Asks the dialog itself for the brush, so its procedure can choose the colour; the
            // default is the face colour from DefWindowProc.
            return EraseBackground(hwnd, (HDC)wParam,
                                   (HBRUSH)SendMessage(hwnd, WM_CTLCOLORDLG, wParam, (LPARAM)hwnd));
        case DM_GETDEFID:
        {
            // An id set by DM_SETDEFID comes first. Otherwise the first button in tab-walk order
            // with the default style is taken, and 0 tells the sender there is none.
            if (w->defaultId)
                return MAKELRESULT(w->defaultId, DC_HASDEFID);
            std::vector<HWND> all;
            Flatten(hwnd, all);
            for (HWND child : all)
                if (CWindow* c = FindWindowObject(child);
                    c && c->windowClass->name == "BUTTON" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                    return MAKELRESULT((WORD)c->id, DC_HASDEFID);
            return 0;
        }
        case DM_SETDEFID:
        {
            HWND old = w->defaultId ? GetDlgItem(hwnd, w->defaultId) : nullptr;
            w->defaultId = (int)wParam;
            // The button is asked what it is before its style changes, so other kinds of control
            // with that id are left alone.
            if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
                SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            HWND next = GetDlgItem(hwnd, (int)wParam);
            if (next && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
                SendMessage(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            return TRUE;
        }
        case WM_NEXTDLGCTL:
        {
            // With a nonzero low word in lParam, wParam is the window to focus; otherwise it is a
            // direction, nonzero meaning backwards.
            HWND target = LOWORD(lParam) ? (HWND)wParam : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
            if (target && IsWindow(target))
                FocusControl(target);
            return 0;
        }
        case WM_SETFOCUS:
            // Focus given to the dialog itself moves on to its first tab stop, if it has one.
            if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE))
                FocusControl(first);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// TRUE means the message has been dealt with, including its dispatch, so the caller's loop must
// not dispatch it again. FALSE means it belongs to some other window.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (msg == nullptr || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    {
        // The high bit of the key state marks a key held down, which makes the value negative.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        // A key the dialog declines, such as Tab in a control that wants tabs, falls through to
        // normal dispatch.
        if (HandleDialogKey(dialog, msg->hwnd, (UINT)msg->wParam, shift))
            return TRUE;
    }
    DispatchMessage(msg);
    return TRUE;
}

// Converts in place using the dialog's own font. With base units of 6 by 13, the corner (50, 14)
// becomes (75, 23), as 22.75 rounds up.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect || !IsWindow(dialog))
        return FALSE;
    HFONT font = (HFONT)SendMessage(dialog, WM_GETFONT, 0, 0);
    SIZE base = DialogBaseUnits(font);
    rect->left = MulDivRound(rect->left, base.cx, 4);
    rect->right = MulDivRound(rect->right, base.cx, 4);
    rect->top = MulDivRound(rect->top, base.cy, 8);
    rect->bottom = MulDivRound(rect->bottom, base.cy, 8);
    return TRUE;
}

// Measures the default font, not that of any given dialog, with the horizontal unit in the low
// word and the vertical in the high word.
LONG GetDialogBaseUnits()
{
    SIZE base = DialogBaseUnits(nullptr);
    return MAKELONG(base.cx, base.cy);
}

// Searches direct children only, skipping those being destroyed. When several share an id, the
// first in the list is returned.
HWND GetDlgItem(HWND dialog, int id)
{
    CWindow* w = FindWindowObject(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (CWindow* c = FindWindowObject(child); c && !c->destroying && (int)c->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return (w && w->IsChild()) ? (int)w->id : 0;
}

// A missing item gives 0, which the caller cannot tell from a message that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
    {
        // Leaves a terminated empty string, so a caller that ignores the return value does not
        // read old contents.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return (UINT)GetWindowText(item, buffer, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    // The same bits print differently: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    if (isSigned)
        snprintf(text, sizeof(text), "%d", (int)value);
    else
        snprintf(text, sizeof(text), "%u", value);
    return SetDlgItemText(dialog, id, text);
}

// Accepts spaces, a minus if signed, digits and more spaces, and nothing else. Failure returns 0,
// so only the translated flag tells it from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    char text[64];
    if (!GetDlgItemText(dialog, id, text, sizeof(text)))
        return 0;
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-')
    {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (unsigned)(*p - '0');
        // Checked after each digit, so value stays below 2^32 before it is multiplied and cannot
        // overflow 64 bits. "4294967296" is rejected at its last digit.
        if (value > 0xFFFFFFFFull)
            return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p != 0)
        return 0;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (isSigned && ((negative && value > 0x80000000ull) || (!negative && value > 0x7FFFFFFFull)))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative number comes back as its 32-bit pattern: "-5" gives 0xFFFFFFFB, which the caller
    // casts to int.
    return negative ? (UINT)(-(long long)value) : (UINT)value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing item gives 0, the same as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? (UINT)SendMessage(item, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    CWindow* w = FindWindowObject(dialog);
    if (!w)
        return FALSE;
    // Walks a copy, because handling BM_SETCHECK may change the list of children. The range
    // includes both ends, and a checkId outside it clears the whole range.
    for (HWND child : std::vector<HWND>(w->children))
    {
        int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessage(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

// Walks the flattened list in a circle to the next tab stop. If none qualifies, the starting
// control is returned.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    Flatten(dialog, all);
    if (all.empty())
        return nullptr;
    int n = (int)all.size();
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (all[(size_t)i] == control)
            start = i;
    // Reached with a null control or one that is not in the walk, for instance inside a hidden
    // container.
    if (start < 0)
    {
        // From nowhere: the first (or the last) tab stop.
        for (int k = 0; k < n; ++k)
        {
            HWND h = all[(size_t)(previous ? n - 1 - k : k)];
            if (TabStop(h))
                return h;
        }
        return nullptr;
    }
    for (int k = 1; k <= n; ++k)
    {
        // Adding n * 2 keeps the left operand positive, since % can give a negative result: from 0
        // of 5 backwards, (0 - 1 + 10) % 5 is 4. At k equal to n the walk is back at the start.
        int i = previous ? (start - k + n * 2) % n : (start + k) % n;
        if (TabStop(all[(size_t)i]))
            return all[(size_t)i];
    }
    return control;
}

// Moves within the run of controls that starts at a WS_GROUP style and ends before the next one,
// wrapping at both ends. Unlike the tab walk it does not ask for WS_TABSTOP.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    Flatten(dialog, all);
    int n = (int)all.size();
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[(size_t)i] == control)
            at = i;
    if (at < 0)
        return n ? all.front() : nullptr;
    auto groupStart = [&](int i)
    {
        CWindow* c = FindWindowObject(all[(size_t)i]);
        return c && (c->style & WS_GROUP);
    };
    // With groups starting at 0 and 3 among six controls, a control at 4 gets first 3 and last 5.
    int first = at;
    while (first > 0 && !groupStart(first))
        --first;
    int last = at;
    while (last + 1 < n && !groupStart(last + 1))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k <= size; ++k)
    {
        // Counts from the start of the group: in that example, going backwards from 4 gives offset
        // 0, then 2, which are entries 3 and 5.
        int offset = previous ? (at - first - k + size * 2) % size : (at - first + k) % size;
        HWND h = all[(size_t)(first + offset)];
        if (IsWindowVisible(h) && IsWindowEnabled(h))
            return h;
    }
    return control;
}
