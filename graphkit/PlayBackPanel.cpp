#include "graphkit/PlayBackPanel.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/Resource.h"

#include "ui/afx/App.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/DC.h"
#include "ui/CommCtrl.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CPlayBackPanel, CPanel)
ON_BN_CLICKED(IDC_PLAYBACK_PLAY, OnButtonPlay)
ON_BN_CLICKED(IDC_PLAYBACK_PAUSE, OnButtonPause)
ON_BN_CLICKED(IDC_PLAYBACK_STOP, OnButtonStop)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_PLAYBACK_SLIDER, OnReleasedcaptureSliderTime)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSimplePlaybackPanel, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
void SetButtonIcon(CButton& button, unsigned int iconId)
{
    LPCSTR name = MAKEINTRESOURCE(iconId);
    if (HICON icon = ::LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name))
        button.SetIcon(icon);
}

// Every edge's share of the parent's change: the left by half, the top by none, the bottom by all.
void Locate(CWindowLocator& locator, CWnd& window, unsigned short right)
{
    locator.SetLeft(128);
    locator.SetRight(right);
    locator.SetTop(0);
    locator.SetBottom(256);
    locator.SetWindow(&window);
}
} // namespace

CPlayBackPanel::CPlayBackPanel(CWnd* parent) : CPanel(IDD_PLAYBACK_PANEL, parent) {}

void CPlayBackPanel::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_PLAYBACK_SLIDER, mSlider);
    DDX_Control(dx, IDC_PLAYBACK_STOP, mStopButton);
    DDX_Control(dx, IDC_PLAYBACK_PAUSE, mPauseButton);
    DDX_Control(dx, IDC_PLAYBACK_PLAY, mPlayButton);
}

BOOL CPlayBackPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    SetButtonIcon(mPlayButton, IDI_PLAYBACK_PLAY);
    SetButtonIcon(mPauseButton, IDI_PLAYBACK_PAUSE);
    SetButtonIcon(mStopButton, IDI_PLAYBACK_STOP);
    // Pause in the middle, Play just left of it and Stop just right, all of its width.
    CRect client, pause;
    GetClientRect(&client);
    mPauseButton.GetWindowRect(&pause);
    ScreenToClient(&pause);
    const int width = pause.Width();
    pause.left = (client.Width() - width) / 2;
    pause.right = pause.left + width;
    mPauseButton.MoveWindow(&pause);
    mPlayButton.MoveWindow(pause.left - width, pause.top, width, pause.Height());
    mStopButton.MoveWindow(pause.right, pause.top, width, pause.Height());
    Locate(mPlayLocator, mPlayButton, 128);
    Locate(mPauseLocator, mPauseButton, 128);
    Locate(mStopLocator, mStopButton, 128);
    Locate(mSliderLocator, mSlider, 256);
    ReflectState();
    return TRUE;
}

void CPlayBackPanel::EnableSeeker(bool enable)
{
    if (mSlider.GetSafeHwnd())
        mSlider.EnableWindow(enable);
    CDirectShowInterface::EnableSeeker(enable);
}

void CPlayBackPanel::ReflectState()
{
    if (!GetSafeHwnd())
        return;
    if (!mGraph)
    {
        mPlayButton.EnableWindow(FALSE);
        mPauseButton.EnableWindow(FALSE);
        mStopButton.EnableWindow(FALSE);
        return;
    }
    const bool playing = mGraph->IsPlaying();
    mPlayButton.EnableWindow(!playing);
    mPauseButton.EnableWindow(playing);
    mStopButton.EnableWindow(!mGraph->IsStopped());
}

void CPlayBackPanel::ReflectSeeker()
{
    double duration = 0, position = 0;
    if (!mGraph || !mSlider.GetSafeHwnd() || !mGraph->GetDuration(duration) || !mGraph->GetPosition(position))
        return;
    mSlider.SetRange(0, static_cast<int>(std::lround(duration * 10)), FALSE);
    mSlider.SetPos(static_cast<int>(std::lround(position * 10)));
}

void CPlayBackPanel::OnButtonPlay()
{
    if (mGraph)
        mGraph->Play();
}

void CPlayBackPanel::OnButtonPause()
{
    if (mGraph)
        mGraph->Pause();
}

void CPlayBackPanel::OnButtonStop()
{
    if (!mGraph)
        return;
    mGraph->Stop();
    mGraph->SetPosition(0);
}

void CPlayBackPanel::OnReleasedcaptureSliderTime(NMHDR*, LRESULT* result)
{
    if (mGraph)
    {
        mGraph->SetPosition(mSlider.GetPos() * 0.1);
        if (!mGraph->IsPlaying())
            mGraph->Pause();
    }
    *result = 0;
}

void CPlayBackPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    for (CWindowLocator* locator : {&mPlayLocator, &mPauseLocator, &mStopLocator, &mSliderLocator})
        locator->Move();
}

void CPlayBackPanel::OnClose()
{
    CPanel::OnClose();
}

void CPlayBackPanel::OnDestroy()
{
    CPanel::OnDestroy();
}

void CSimplePlaybackPanel::EnableSeeker(bool enable)
{
    CDirectShowInterface::EnableSeeker(enable);
    mText = enable ? "Connected" : "Disconnected";
}

void CSimplePlaybackPanel::OnPaint()
{
    CPaintDC dc(this);
    dc.TextOut(0, 0, mText);
}
