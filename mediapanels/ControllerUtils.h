#pragma once

// What the controllers of the panels share: binding a model object or an entry control (listening moves
// with the pointer), the value texts of frame rates and aspect ratios with their lists, and the few
// combo and edit operations every controller repeats. Texts returned as char* are in corekit's scratch
// ring: use them at once.

#include "mediapanels/Export.h"

#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"
#include "ui/afx/Controls.h"
#include "ui/afx/String.h"

class MEDIAPANELS_API UControllerUtils
{
public:
    // Moves the listener from the bound broadcaster to the new one and stores it; false (nothing done)
    // when it is the same one.
    template <typename T>
    static bool Bind(CListener* listener, T*& bound, T* object)
    {
        if (bound == object)
            return false;
        Rebind(listener, bound, object);
        bound = object;
        return true;
    }
    static void Rebind(CListener* listener, CBroadcaster* from, CBroadcaster* to);

    // "24 fps - Film", "25 fps - PAL", "29.97 fps - NTSC" for exactly those rates, else "%.2f".
    static char* GetFrameRateText(double frameRate);
    // "4 x 3 - TV", "16 x 9 - Wide", "2.11", "2.35" for exactly those ratios, else "%.2f".
    static char* GetAspectRatioText(double aspectRatio);
    // A text back to its value: the first list value whose text is byte for byte the same, else the text
    // read as a decimal number (its leading number; 0 without one).
    static double GetFrameRate(const char* text);
    static double GetAspectRatio(const char* text);

    // The lists: 12, 15, 24, 25, 29.97, 30, 50, 60 and 4/3, 16/9, 2.11, 2.35, emptied first.
    static void PopulateFrameRateCombo(CComboBox* combo);
    static void PopulateAspectRatioCombo(CComboBox* combo);

    // Selects the entry of exactly that text or, when the combo has none, writes the text into its edit
    // field (leaving nothing selected).
    static void SelectOrWrite(CComboBox* combo, const char* text);
    // Selects the entry of exactly that text; none when it is not there.
    static void SelectExact(CComboBox* combo, const char* text);
    // The selected entry's text; empty when nothing is selected.
    static CString GetSelectedText(CComboBox* combo);
    // The control's window text (for a combo: its edit field).
    static CString GetText(CWnd* control);
    // The control's text as a size in pixels ("%d" read back); a number beyond what a size holds is read as
    // the nearest it holds, not wrapped round.
    static USHORT GetSize(CWnd* control);
    // "%d" into the control.
    static void SetNumber(CWnd* control, int value);
    // Checks or clears the button.
    static void SetCheck(CButton* button, bool checked);
    static void Show(CWnd* control, bool shown);
    static void Enable(CWnd* control, bool enabled);
};
