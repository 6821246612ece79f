#include "uikit/ColorStatic.h"

#include "ui/afx/DC.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
const UINT_PTR kBlinkTimer = 1;
const COLORREF kSystemColor = 0xFFFFFFFF;

UINT BlinkPeriod(UINT speed)
{
    switch (speed)
    {
        case 0:
            return 2000;
        case 1:
            return 1000;
        case 2:
            return 500;
        default:
            return speed;
    }
}
} // namespace

CColorStatic::CColorStatic()
    : mTextColor(::GetSysColor(COLOR_BTNTEXT)), mBlinkTextColors{mTextColor, mTextColor},
      mBkColor(::GetSysColor(COLOR_BTNFACE)), mBlinkBkColors{mBkColor, mBkColor}
{
    mBkBrush.CreateSolidBrush(mBkColor);
    mBlinkBrushes[0].CreateSolidBrush(mBkColor);
    mBlinkBrushes[1].CreateSolidBrush(mBkColor);
}

CColorStatic::~CColorStatic()
{
    KillBlinkTimer();
}

void CColorStatic::Rebuild(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void CColorStatic::SetTextColor(COLORREF color)
{
    mTextColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNTEXT) : color;
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::SetBkColor(COLORREF color)
{
    mBkColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNFACE) : color;
    Rebuild(mBkBrush, mBkColor);
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::SetBlinkTextColors(COLORREF off, COLORREF on)
{
    mBlinkTextColors[0] = off;
    mBlinkTextColors[1] = on;
}

void CColorStatic::SetBlinkBkColors(COLORREF off, COLORREF on)
{
    mBlinkBkColors[0] = off;
    mBlinkBkColors[1] = on;
    Rebuild(mBlinkBrushes[0], off);
    Rebuild(mBlinkBrushes[1], on);
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::KillBlinkTimer()
{
    if (mBlinkTimer && m_hWnd)
        KillTimer(mBlinkTimer);
    mBlinkTimer = 0;
}

void CColorStatic::RestartTimer(int start, UINT speed)
{
    if (start == 1)
    {
        KillBlinkTimer();
        if (m_hWnd)
            mBlinkTimer = SetTimer(kBlinkTimer, BlinkPeriod(speed));
    }
    else if (!mTextBlinking && !mBkBlinking)
        KillBlinkTimer(); // the other kind goes on blinking at the timer's speed when it still blinks
}

void CColorStatic::StartTextBlink(int start, UINT speed)
{
    mTextPhase = 0;
    mTextBlinking = start == 1 ? 1 : 0;
    RestartTimer(start, speed);
}

void CColorStatic::StartBkBlink(int start, UINT speed)
{
    mBkPhase = 0;
    mBkBlinking = start == 1 ? 1 : 0;
    RestartTimer(start, speed);
}

void CColorStatic::EnableNotify(CWnd* window, UINT message)
{
    mNotifyWindow = window;
    mNotifyMessage = message;
}

void CColorStatic::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer)
    {
        CStatic::OnTimer(id);
        return;
    }
    if (mTextBlinking)
        mTextPhase = !mTextPhase;
    if (mBkBlinking)
        mBkPhase = !mBkPhase;
    if (!mTextBlinking && !mBkBlinking)
        return;
    Invalidate();
    if (mNotifyWindow && (mTextPhase == 1 || mBkPhase == 1))
        mNotifyWindow->PostMessage(mNotifyMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(mTextBlinking ? mBlinkTextColors[mTextPhase] : mTextColor);
    if (mBkBlinking)
    {
        dc->SetBkColor(mBlinkBkColors[mBkPhase]);
        return static_cast<HBRUSH>(mBlinkBrushes[mBkPhase].GetSafeHandle());
    }
    dc->SetBkColor(mBkColor);
    return static_cast<HBRUSH>(mBkBrush.GetSafeHandle());
}

void CColorStatic::OnDestroy()
{
    KillBlinkTimer();
    CStatic::OnDestroy();
}
