#pragma once

// Views over a followed graph: the transport bar under a preview (Play, Pause, Stop and a position slider
// in tenths of a second, kept up to date while the graph has a seeker), and a plain window that only tells
// whether a seeker is connected.

#include "graphkit/DirectShowInterface.h"

#include "ui/afx/Controls.h"
#include "ui/afx/String.h"
#include "uikit/Panel.h"
#include "uikit/WindowLocator.h"

class GRAPHKIT_API CPlayBackPanel : public CPanel, public CDirectShowInterface
{
public:
    explicit CPlayBackPanel(CWnd* parent);

    BOOL OnInitDialog() override;

    // The slider follows the seeker.
    void EnableSeeker(bool enable) override;
    // Play while not running, Pause while running, Stop while not stopped; nothing without a graph.
    void ReflectState() override;
    // The slider's range and position from the graph's duration and position.
    void ReflectSeeker() override;

    CSliderCtrl& GetSlider() { return mSlider; }

    afx_msg void OnButtonPlay();
    afx_msg void OnButtonPause();
    // Stops and rewinds, also a stopped graph.
    afx_msg void OnButtonStop();
    // To the slider's position; a graph not running pauses there, so that its picture shows.
    afx_msg void OnReleasedcaptureSliderTime(NMHDR* notify, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CSliderCtrl mSlider;
    CButton mStopButton;
    CButton mPauseButton;
    CButton mPlayButton;
    CWindowLocator mPlayLocator;
    CWindowLocator mPauseLocator;
    CWindowLocator mStopLocator;
    CWindowLocator mSliderLocator;

    DECLARE_MESSAGE_MAP()
};

class GRAPHKIT_API CSimplePlaybackPanel : public CWnd, public CDirectShowInterface
{
public:
    CSimplePlaybackPanel() = default;

    // "Connected" or "Disconnected", shown at the next paint.
    void EnableSeeker(bool enable) override;
    const CString& GetText() const { return mText; }

    afx_msg void OnPaint();

protected:
    CString mText = "Testing";

    DECLARE_MESSAGE_MAP()
};
