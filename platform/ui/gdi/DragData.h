#pragma once

// Drag data as Qt carries it, for the ui library's own code (and its tests, which feed real Qt drag and
// drop events to windows). Not a public header.

#include "ui/Ole.h"

class QMimeData;
class QWidget;

namespace gdi
{

// A new MIME data object holding every block of the drag data under the format's MIME type.
UI_API QMimeData* MimeOfDragData(HDRAGDATA data);
// The widget whose Qt drag and drop events make the window's drops (null for an unknown window).
UI_API QWidget* DropSiteOf(HWND window);
// The drop target registered for the window (RegisterDragDrop), or null.
IDropTargetSink* DropTargetSinkOf(HWND window);
// The MK_* key state of Qt's mouse buttons and keyboard modifiers.
DWORD DragKeyState(unsigned buttons, unsigned modifiers);
// Whether the handle is drag data that exists.
bool IsDragData(HDRAGDATA data);

} // namespace gdi
