#pragma once

// The state of a recording task ("Ready", "Paused", "Recording...") and the time recorded so far, pauses
// left out, refreshed twice a second while recording. A text is drawn again only when it changed.

#include "graphkit/Export.h"

#include "corekit/Listener.h"
#include "ui/afx/String.h"
#include "ui/afx/Wnd.h"
#include "uikit/Timer.h"

class CDC;
class CDirectShowAdministrator;

class GRAPHKIT_API CRecordingWindow : public CWnd, public CListener
{
public:
    CRecordingWindow();
    ~CRecordingWindow() override;

    // Follows the task's state changes (null: none).
    void SetAdministrator(CDirectShowAdministrator* administrator);
    // The task's state: paused, running or otherwise stopped.
    void Refresh();
    // Starts or resumes the count; a resume leaves the paused time out.
    void Play();
    void Pause();
    void Stop();

    CString CalculateStatus();
    CString CalculateTimecode();
    void SetStatus(const char* text);
    void SetTimecode(const char* text);
    void DrawStatusText(CDC* dc);
    void DrawTimecodeText(CDC* dc);

    const CString& GetStatus() const { return mStatus; }
    const CString& GetTimecode() const { return mTimecode; }

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

protected:
    // The clock of the count, in milliseconds.
    virtual DWORD Now();
    void UpdateTexts();
    // Where the text goes: at the top left (status) or centred at the bottom (timecode).
    CRect MeasureText(const char* text, bool timecode);
    void ShowText(const char* text, bool timecode);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();

    CDirectShowAdministrator* mAdministrator = nullptr; // borrowed
    CString mStatus;
    CString mTimecode;
    CRect mStatusRect;
    CRect mTimecodeRect;
    CTimer mRefreshTimer;
    DWORD mStartTime = 0;
    DWORD mPauseTime = 0;
    DWORD mPausedTotal = 0;

    DECLARE_MESSAGE_MAP()
};
