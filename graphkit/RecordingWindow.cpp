#include "graphkit/RecordingWindow.h"

#include "graphkit/DirectShowAdministrator.h"
#include "graphkit/DirectShowGraph.h"

#include "corekit/TimecodeUtils.h"
#include "ui/afx/DC.h"
#include "uikit/DrawingUtils.h"
#include "win32/Time.h"

BEGIN_MESSAGE_MAP(CRecordingWindow, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
const COLORREF kBackground = RGB(174, 174, 255);
const UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
} // namespace

CRecordingWindow::CRecordingWindow()
{
    mRefreshTimer.AddListener(this);
}

CRecordingWindow::~CRecordingWindow()
{
    mRefreshTimer.Deactivate();
    mRefreshTimer.RemoveListener(this);
    SetAdministrator(nullptr);
}

DWORD CRecordingWindow::Now()
{
    return timeGetTime();
}

void CRecordingWindow::SetAdministrator(CDirectShowAdministrator* administrator)
{
    if (mAdministrator)
        mAdministrator->RemoveListener(this);
    mAdministrator = administrator;
    if (mAdministrator)
        mAdministrator->AddListener(this);
}

void CRecordingWindow::Refresh()
{
    if (!mAdministrator)
        return;
    if (mAdministrator->IsPaused())
        Pause();
    else if (mAdministrator->IsPlaying())
        Play();
    else
        Stop();
}

void CRecordingWindow::Play()
{
    const DWORD now = Now();
    if (mStartTime)
    {
        // A pause time of 0 is no pause: a Play while recording adds nothing.
        if (mPauseTime)
            mPausedTotal += now - mPauseTime;
    }
    else
    {
        mStartTime = now;
        mPausedTotal = 0;
    }
    mPauseTime = 0;
    mRefreshTimer.Activate(500);
    UpdateTexts();
}

void CRecordingWindow::Pause()
{
    mPauseTime = Now();
    mRefreshTimer.Deactivate();
    UpdateTexts();
}

void CRecordingWindow::Stop()
{
    mStartTime = mPauseTime = mPausedTotal = 0;
    mRefreshTimer.Deactivate();
    UpdateTexts();
}

CString CRecordingWindow::CalculateStatus()
{
    if (mAdministrator && mAdministrator->IsPlaying())
        return "Recording...";
    if (mAdministrator && mAdministrator->IsPaused())
        return "Paused";
    return "Ready";
}

CString CRecordingWindow::CalculateTimecode()
{
    char text[32] = "00:00:00";
    if (!mAdministrator)
        return text;
    const bool paused = mAdministrator->IsPaused();
    if (!paused && !mAdministrator->IsPlaying())
        return text;
    const DWORD until = paused && mPauseTime ? mPauseTime : Now();
    const DWORD elapsed = until - mPausedTotal - mStartTime;
    UTimecodeUtils::FormatShort(elapsed / 1000.0, text);
    return text;
}

void CRecordingWindow::UpdateTexts()
{
    SetStatus(CalculateStatus());
    SetTimecode(CalculateTimecode());
}

void CRecordingWindow::SetStatus(const char* text)
{
    if (mStatus == text)
        return;
    mStatus = text;
    ShowText(text, false);
}

void CRecordingWindow::SetTimecode(const char* text)
{
    if (mTimecode == text)
        return;
    mTimecode = text;
    ShowText(text, true);
}

CRect CRecordingWindow::MeasureText(const char* text, bool timecode)
{
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(timecode ? UDrawingUtils::GetCourier18Bold() : UDrawingUtils::GetFont());
    CRect measured = client;
    dc.DrawText(text, -1, &measured, kTextFormat | DT_CALCRECT);
    dc.SelectObject(old);
    if (!timecode)
        return measured;
    const int width = measured.Width(), height = measured.Height();
    CRect placed;
    placed.left = client.left + (client.Width() - width) / 2 + 2;
    placed.right = placed.left + width;
    placed.bottom = client.bottom;
    placed.top = placed.bottom - height;
    return placed;
}

void CRecordingWindow::ShowText(const char* text, bool timecode)
{
    if (!GetSafeHwnd())
        return;
    CRect& shown = timecode ? mTimecodeRect : mStatusRect;
    const CRect measured = MeasureText(text, timecode);
    if (measured == shown)
    {
        CClientDC dc(this);
        timecode ? DrawTimecodeText(&dc) : DrawStatusText(&dc);
        return;
    }
    // The old text is wiped with the background and the new one painted.
    CRect both;
    both.UnionRect(&shown, &measured);
    shown = measured;
    InvalidateRect(&both, TRUE);
    UpdateWindow();
}

void CRecordingWindow::DrawStatusText(CDC* dc)
{
    dc->SetBkColor(kBackground);
    CFont* old = dc->SelectObject(UDrawingUtils::GetFont());
    CRect rect = mStatusRect;
    dc->DrawText(mStatus, &rect, kTextFormat | DT_LEFT | DT_TOP);
    dc->SelectObject(old);
}

void CRecordingWindow::DrawTimecodeText(CDC* dc)
{
    dc->SetBkColor(kBackground);
    CFont* old = dc->SelectObject(UDrawingUtils::GetCourier18Bold());
    CRect rect = mTimecodeRect;
    dc->DrawText(mTimecode, &rect, kTextFormat | DT_CENTER | DT_BOTTOM);
    dc->SelectObject(old);
}

bool CRecordingWindow::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageGraphStateChanged && a == mAdministrator && mAdministrator)
    {
        Refresh();
        return true;
    }
    if (msg == MessageTimerTick && a == &mRefreshTimer)
    {
        UpdateTexts();
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}

int CRecordingWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    UpdateTexts();
    return 0;
}

void CRecordingWindow::OnClose()
{
    mRefreshTimer.Deactivate();
    CWnd::OnClose();
}

BOOL CRecordingWindow::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &UDrawingUtils::GetLightBlueBrush());
    return TRUE;
}

void CRecordingWindow::OnPaint()
{
    CPaintDC dc(this);
    if (mStatus.IsEmpty())
        UpdateTexts();
    DrawStatusText(&dc);
    DrawTimecodeText(&dc);
}
