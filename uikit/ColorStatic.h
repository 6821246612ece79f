#pragma once

// A static text with its own text and background colours, either of which can blink between two
// colours. Blinking runs on one window timer (id 1) shared by the text and the background; in the lit
// phase a notify window can be told with a posted message.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/GdiObject.h"

class UIKIT_API CColorStatic : public CStatic
{
public:
    CColorStatic();
    ~CColorStatic() override;

    // 0xFFFFFFFF means the system's button text (or button face) colour; both repaint.
    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return mTextColor; }
    void SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return mBkColor; }
    void SetBlinkTextColors(COLORREF off, COLORREF on);
    void SetBlinkBkColors(COLORREF off, COLORREF on);

    // start 1 starts blinking at the speed (0: every 2000 ms, 1: 1000 ms, 2: 500 ms, any other value: that
    // many milliseconds), restarting the shared timer; any other start stops this kind of blinking. Each
    // begins in phase 0.
    void StartTextBlink(int start, UINT speed);
    void StartBkBlink(int start, UINT speed);
    // Every change to a lit phase posts message (wParam: the control's id, lParam 0) to the window.
    void EnableNotify(CWnd* window, UINT message);

    static short GetVersionI() { return 10; }
    static const char* GetVersionC() { return "1.0"; }

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();

    // Stops one kind of blinking; the timer stops only when the other kind does not blink.
    void RestartTimer(int start, UINT speed);
    void KillBlinkTimer();
    static void Rebuild(CBrush& brush, COLORREF color);

    UINT_PTR mBlinkTimer = 0;
    COLORREF mTextColor;
    COLORREF mBlinkTextColors[2];
    int mTextBlinking = 0;
    int mTextPhase = 0;
    COLORREF mBkColor;
    COLORREF mBlinkBkColors[2];
    int mBkBlinking = 0;
    int mBkPhase = 0;
    CBrush mBkBrush;
    CBrush mBlinkBrushes[2];
    CWnd* mNotifyWindow = nullptr;
    UINT mNotifyMessage = WM_USER;

    DECLARE_MESSAGE_MAP()
};
