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

} // namespace gdi
