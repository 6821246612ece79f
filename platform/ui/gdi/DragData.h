#pragma once

// Drag data as Qt carries it, for the ui library's own code (and its tests, which feed real Qt drag and
// drop events to windows). Not a public header.

#include "ui/Ole.h"

class QMimeData;

namespace gdi
{

// A new MIME data object holding every block of the drag data under the format's MIME type.
QMimeData* MimeOfDragData(HDRAGDATA data);

} // namespace gdi
