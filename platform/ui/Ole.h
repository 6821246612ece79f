#pragma once

// Private clipboard formats and drag and drop between windows of the process. Dragged data is a set of
// global memory blocks (win32/GlobalMemory.h) by clipboard format. A drag started here (DoDragDrop) runs
// inside the process and hands the data to the drop targets of its windows; drags of other programs
// arrive through Qt's drag and drop, where the private formats travel under MIME types of our own with
// the process they came from, and another process's private data is refused. A drop target is
// registered per window and answers with DROPEFFECT_* values, as OLE's targets do.

#include "ui/Export.h"
#include "ui/WinUser.h"
#include "win32/GlobalMemory.h"
#include "win32/Types.h"

typedef WORD CLIPFORMAT;

// Standard clipboard formats.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15

// Drop effects.
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000UL
typedef DWORD DROPEFFECT;

// Key state bits of drag messages besides the MK_* of the window system.
#define MK_ALT 0x0020

#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100L)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101L)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102L)

extern "C"
{

    // The id of a named format, 0xC000 and above; the same name (in any case) gives the same id.
    UI_API UINT WINAPI RegisterClipboardFormatA(LPCSTR name);
    UI_API int WINAPI GetClipboardFormatNameA(UINT format, LPSTR name, int size);

} // extern "C"

#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA

// Drag data: blocks by format. The data owns the blocks given to it.
DECLARE_HANDLE(HDRAGDATA);
UI_API HDRAGDATA CreateDragData();
UI_API void DestroyDragData(HDRAGDATA data);
// Keeps the block under the format (replacing and freeing an earlier one); the data frees it.
UI_API BOOL SetDragData(HDRAGDATA data, UINT format, HGLOBAL memory);
UI_API BOOL IsDragDataAvailable(HDRAGDATA data, UINT format);
// A new copy of the format's block, owned by the caller; null when the data has no such format.
UI_API HGLOBAL GetDragData(HDRAGDATA data, UINT format);

// Runs a modal drag of the data while the mouse button is held: each move goes to the drop target of the
// window under the pointer (or of its nearest parent with one), the release drops there and Escape
// cancels. The effect done is returned in effect: DRAGDROP_S_DROP when the target took the drop,
// DRAGDROP_S_CANCEL when not. UI thread only.
UI_API HRESULT DoDragDrop(HDRAGDATA data, DWORD allowedEffects, LPDWORD effect);

// The receiving side of a window. Points are in the window's client coordinates; the data is valid
// during the call only. Enter and over answer the effect the drop would have (DROPEFFECT_NONE refuses).
class UI_API IDropTargetSink
{
public:
    virtual ~IDropTargetSink() = default;
    virtual DROPEFFECT OnDragEnter(HWND window, HDRAGDATA data, DWORD keyState, POINT point) = 0;
    virtual DROPEFFECT OnDragOver(HWND window, HDRAGDATA data, DWORD keyState, POINT point) = 0;
    virtual void OnDragLeave(HWND window) = 0;
    virtual BOOL OnDrop(HWND window, HDRAGDATA data, DROPEFFECT effect, POINT point) = 0;
};

// One sink per window, borrowed until revoked (or the window is destroyed).
UI_API HRESULT RegisterDragDrop(HWND window, IDropTargetSink* sink);
UI_API HRESULT RevokeDragDrop(HWND window);
