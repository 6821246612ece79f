/*
 * Passes a window's choice to accept dropped files on to DragAcceptFiles.
 */
#include "ui/afx/App.h"
#include "ui/ShellApi.h"

void AfxDragAcceptFiles(HWND hwnd, BOOL accept)
{
    ::DragAcceptFiles(hwnd, accept);
}
