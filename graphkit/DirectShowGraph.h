#pragma once

// One filter graph manager with its control, event, seeking and video-window interfaces. State changes
// and the graph's completion are broadcast to listeners; times cross this interface as seconds.
// UI thread only: the graph's events reach it as WM_GRAPHNOTIFY posted to its window.

#include "graphkit/Export.h"

#include "corekit/Broadcaster.h"
#include "dshow/dshow.h"
#include "ui/WinUser.h"

class CDirectShowWindow;
class CFilterPin;
class CWnd;

// The window message that carries graph events to a CDirectShowWindow.
#define WM_GRAPHNOTIFY (WM_USER + 128)

enum EGraphMessage : LONG
{
    MessageSeekerConnected = 1000,    // a: the graph
    MessageSeekerDisconnected = 1001, // a: the graph; the seeker is about to be released
    MessageGraphComplete = 1002,      // a: LONG* handled flag, 0 on entry; a listener that handles it sets 1
    MessageGraphStateChanged = 1003,  // after Play, Pause or Stop reached the control
};

class GRAPHKIT_API CDirectShowGraph : public CBroadcaster
{
public:
    CDirectShowGraph() = default;
    // Detaches the video window, then releases.
    ~CDirectShowGraph() override;
    // A copy would release the same interfaces twice.
    CDirectShowGraph(const CDirectShowGraph&) = delete;
    CDirectShowGraph& operator=(const CDirectShowGraph&) = delete;

    // Makes the graph manager and asks it for its interfaces; false when it exists already or cannot be
    // made.
    virtual bool Create();
    virtual void Release();

    // No reference added; null before Create.
    IGraphBuilder* GetGraph() const { return mGraph; }

    // False when already running (Play) or paused (Pause), or without a graph.
    bool Play();
    bool Pause();
    // False when already stopped; waits up to 500 ms for the graph to report stopped.
    bool Stop();
    // The state within 10 ms (an intermediate state counts).
    bool IsPlaying();
    bool IsPaused();
    bool IsStopped();

    // No clock: the graph streams as fast as its filters deliver.
    void TurnOffReferenceClock();

    // False without a seeker or when it fails; the output is then untouched.
    bool GetDuration(double& seconds);
    bool GetPosition(double& seconds);
    void SetPosition(double seconds);
    void ResetPosition();
    // Limits playback to that span from the current position.
    void SetPlayDuration(double seconds);
    bool GetPlayDuration(double& seconds);

    void ConnectSeeker();
    void DisconnectSeeker();
    void ReconnectSeeker();
    // The seeker of that pin instead of the graph's.
    void ReconnectSeeker(CFilterPin* pin);
    bool SeekerConnected() const { return mSeeker != nullptr; }

    // The pin whose IsInputPin is true is the input; ConnectDirect with the type (or none).
    bool ConnectPins(CFilterPin* a, CFilterPin* b, const AM_MEDIA_TYPE* type);
    // Removes the seeker first (it is not restored).
    void DisconnectPin(CFilterPin* pin);

    // Attaches the window (and detaches the old one): the renderer becomes its child and the events go
    // to it. Always true.
    bool SetVideoWindow(CDirectShowWindow* window);
    CDirectShowWindow* GetVideoWindow() const { return mVideoWindow; }
    // The renderer's window as a child filling the window's client area; null only clears the owner.
    bool SetDisplayWindow(HWND hwnd);
    // WM_GRAPHNOTIFY to the window for every event; true whatever the graph answers.
    bool SetNotifyWindow(HWND hwnd);
    bool SetNotificationWindow(const CWnd* window);

    // Takes the queued events up to and including the completion, which is broadcast; events behind it
    // wait for the next message. Unless a listener handled it, the graph then stops and rewinds.
    void HandleEvent(WPARAM wParam, LPARAM lParam);

    bool ShowWindow(bool show);
    bool ShowFullScreen(bool fullScreen);

protected:
    CDirectShowWindow* mVideoWindow = nullptr; // borrowed
    IGraphBuilder* mGraph = nullptr;
    IMediaSeeking* mSeeker = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;
    IMediaFilter* mMediaFilter = nullptr;
    IBasicVideo* mBasicVideo = nullptr; // held while the graph exists
    IVideoWindow* mVideoWindowInterface = nullptr;

private:
    bool GetState(OAFilterState wanted);
    // Asks the control for the state unless the graph is there already.
    bool ChangeState(HRESULT (STDMETHODCALLTYPE IMediaControl::*change)(), OAFilterState target);
    void BroadcastSeekerConnected();
};
