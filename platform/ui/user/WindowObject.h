#pragma once

// How a window handle maps to its Qt widget and window object, for the other areas of the ui library
// (GDI paints into windows, the framework subclasses and maps windows to its objects). Not a public
// header: only platform/ui includes it.
//
// Painting: every window has a client image (QImage::Format_RGB32, the client area's size, kept between
// paints like a window's pixels on screen). When Qt asks a window to paint, the window system sends
// WM_PAINT with the update rectangle pending (GetPaintState); BeginPaint draws into the client image
// (GetClientImage), sends WM_ERASEBKGND first when TakeEraseFlag says so, and validates with
// ValidatePaint. After WM_PAINT returns, the window system shows the client image. Drawing through GetDC
// outside WM_PAINT also goes into the client image; ClientImageChanged then schedules showing it.
// Standard controls are Qt widgets that paint themselves; their client image is shown only when a
// subclass handled WM_PAINT without passing it to the control's own procedure.
//
// Input: Qt's events are turned into WM_* messages and sent through the window's procedure chain; when
// a control's own procedure receives one (a subclass passed it on), Qt's handling of the event goes on.

#include "ui/WinUser.h"

class QImage;
class QWidget;
class QObject;

namespace ui
{

// The widget that shows the window's client area, or null (unknown handle, message-only window).
QWidget* WidgetOf(HWND hwnd);
// The top-level Qt window that frames a top-level window (its menu bar above the client widget), or
// the client widget for a child window.
QWidget* FrameOf(HWND hwnd);
// The window whose client widget this is, or null; with searchParents, the nearest window among the
// widget and its ancestors.
HWND HandleOf(const QWidget* widget, bool searchParents = false);
// True on the thread that runs the application object.
bool IsUiThread();

// The client image of a window (made or resized to the client area on demand); null for an unknown or
// message-only window. UI thread only.
QImage* GetClientImage(HWND hwnd);
// Schedules showing the changed part of the client image (null: all of it).
void ClientImageChanged(HWND hwnd, const RECT* rect);
// While WM_PAINT is being handled for a paint request: true, with the update rectangle in client
// coordinates. False outside WM_PAINT.
bool GetPaintState(HWND hwnd, RECT* updateRect);
// True once per paint request when the background still needs erasing (InvalidateRect with erase).
bool TakeEraseFlag(HWND hwnd);
// Marks the pending update as done (BeginPaint, ValidateRect).
void ValidatePaint(HWND hwnd);

// Slots where other areas keep their own state for a window. The cleanup (may be null) runs when the
// window is destroyed, after WM_NCDESTROY.
enum class EWindowSlot
{
    Gdi,
    Framework,
    DropTarget,
    Count
};
void SetWindowSlot(HWND hwnd, EWindowSlot slot, void* value, void (*cleanup)(void* value));
void* GetWindowSlot(HWND hwnd, EWindowSlot slot);

// Calls hook (hwnd, context) for the next window created on this thread, right after its handle exists
// and before it receives any message (WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE): the framework attaches
// its object and subclasses there. One-shot; a later call replaces a hook not yet used.
void HookNextWindowCreation(void (*hook)(HWND hwnd, void* context), void* context);

// Called with every input message made from a Qt event (keys, mouse, wheel) before it is dispatched, as
// a message loop's pre-translation would see it; returning TRUE eats the message (and the Qt event).
void SetPreTranslateHook(BOOL (*hook)(MSG* msg));

// Modal dialogs run by the framework itself: the nested loop that ends with EndDialog (or the window's
// destruction, or quitting), and the offer of a showing dialog to the test hook ("ui/TestHook.h"), made
// once the loop runs.
void RunModalLoop(HWND dialog);
void OfferDialogToTestHook(HWND dialog, UINT templateId);

// Marks that the procedure of a built-in window class received the current input or paint message
// (used by the built-in control procedures).
void MarkDefaultReached();

} // namespace ui
