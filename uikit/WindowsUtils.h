#pragma once

// Placing, aligning, showing, enabling and replacing child windows.

#include "uikit/Export.h"

#include "ui/afx/Rect.h"
#include "ui/afx/Wnd.h"

// Which edges AlignWindow lines up.
enum EAlignWindow : LONG
{
    AlignWindowLeft = 1,
    AlignWindowRight = 2,
    AlignWindowTop = 3,
    AlignWindowBottom = 4
};

class UIKIT_API UWindowsUtils
{
public:
    // The window's rectangle in its parent's client coordinates (screen coordinates without a parent);
    // false for a null window.
    static bool GetInParentRect(CWnd* window, CRect* rect);
    // Moves `moved`, keeping its size, so that the chosen edge lines up with `reference`'s; any other value
    // leaves it in place. False when either window is null.
    static bool AlignWindow(CWnd* reference, CWnd* moved, EAlignWindow how);
    // Nothing for a null window.
    static void ShowWindow(CWnd* window, bool show);
    static void EnableWindow(CWnd* window, bool enable);
    // Moves `shown` onto the placeholder's rectangle, hides the placeholder and shows `shown`.
    static void ReplaceWindow(CWnd* shown, CWnd* placeholder);
};
