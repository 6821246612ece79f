#pragma once

// Helpers shared by the control implementations. Internal to the ui library.

#include "ui/CommCtrl.h"
#include "ui/user/Window.h"

#include <QString>

class QPainter;
class QRect;

namespace ui
{

// Draws an owner-drawn item: WM_DRAWITEM to the control's parent with a context on a picture of the
// rectangle, which is then painted.
void OwnerDraw(QPainter& painter, const QRect& rect, CWindow* window, UINT ctlType, UINT itemId, UINT action,
               UINT state, ULONG_PTR data);
// The common control classes (trackbar, progress, tab, header, list view, tree view, tool tips, IP
// address, rich edit).
void RegisterCommonControlClasses();
// A picture of an image list, or null.
const QImage* ImageListPicture(HIMAGELIST list, int index);

} // namespace ui
