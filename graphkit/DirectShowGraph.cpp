#include "graphkit/DirectShowGraph.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowWindow.h"
#include "graphkit/FilterPin.h"

#include "com/ClassRegistry.h"
#include "ui/afx/Wnd.h"
#include "win32/Time.h"

namespace
{
using graphkit::QueryFor;
using graphkit::SafeRelease;

// Seconds to reference time, rounded.
LONGLONG Rounded(double seconds)
{
    return static_cast<LONGLONG>(seconds * 1e7 + 0.5);
}

const LONG kTrue = -1;
const LONG kFalse = 0;
} // namespace

CDirectShowGraph::~CDirectShowGraph()
{
    SetVideoWindow(nullptr);
    CDirectShowGraph::Release();
}

bool CDirectShowGraph::Create()
{
    if (mGraph)
        return false;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mGraph))))
    {
        mGraph = nullptr;
        return false;
    }
    mControl = QueryFor<IMediaControl>(mGraph);
    mEvents = QueryFor<IMediaEventEx>(mGraph);
    mMediaFilter = QueryFor<IMediaFilter>(mGraph);
    mBasicVideo = QueryFor<IBasicVideo>(mGraph);
    mVideoWindowInterface = QueryFor<IVideoWindow>(mGraph);
    ConnectSeeker();
    return true;
}

void CDirectShowGraph::Release()
{
    DisconnectSeeker();
    SafeRelease(mControl);
    SafeRelease(mEvents);
    SafeRelease(mMediaFilter);
    SafeRelease(mBasicVideo);
    if (mVideoWindowInterface)
    {
        mVideoWindowInterface->put_Visible(kFalse);
        mVideoWindowInterface->put_MessageDrain(0);
        mVideoWindowInterface->put_Owner(0);
        SafeRelease(mVideoWindowInterface);
    }
    SafeRelease(mGraph);
}

bool CDirectShowGraph::ChangeState(HRESULT (STDMETHODCALLTYPE IMediaControl::*change)(), OAFilterState target)
{
    if (!mGraph || !mControl || GetState(target))
        return false;
    HRESULT hr = (mControl->*change)();
    // The graph may take a while to stop its streaming threads.
    for (int wait = 0; target == State_Stopped && wait < 10 && !IsStopped(); ++wait)
        ::Sleep(50);
    Broadcast(MessageGraphStateChanged, nullptr, nullptr);
    return SUCCEEDED(hr);
}

bool CDirectShowGraph::Play()
{
    return ChangeState(&IMediaControl::Run, State_Running);
}

bool CDirectShowGraph::Pause()
{
    return ChangeState(&IMediaControl::Pause, State_Paused);
}

bool CDirectShowGraph::Stop()
{
    return ChangeState(&IMediaControl::Stop, State_Stopped);
}

bool CDirectShowGraph::GetState(OAFilterState wanted)
{
    if (!mGraph || !mControl)
        return false;
    OAFilterState state = State_Stopped;
    return SUCCEEDED(mControl->GetState(10, &state)) && state == wanted;
}

bool CDirectShowGraph::IsPlaying()
{
    return GetState(State_Running);
}

bool CDirectShowGraph::IsPaused()
{
    return GetState(State_Paused);
}

bool CDirectShowGraph::IsStopped()
{
    return GetState(State_Stopped);
}

void CDirectShowGraph::TurnOffReferenceClock()
{
    if (mMediaFilter)
        mMediaFilter->SetSyncSource(nullptr);
}

bool CDirectShowGraph::GetDuration(double& seconds)
{
    return graphkit::ReadSeconds(mSeeker, &IMediaSeeking::GetDuration, seconds);
}

bool CDirectShowGraph::GetPosition(double& seconds)
{
    return graphkit::ReadSeconds(mSeeker, &IMediaSeeking::GetCurrentPosition, seconds);
}

void CDirectShowGraph::SetPosition(double seconds)
{
    if (mSeeker)
        graphkit::SeekToKeyFrame(mSeeker, seconds);
}

void CDirectShowGraph::ResetPosition()
{
    SetPosition(0);
}

void CDirectShowGraph::SetPlayDuration(double seconds)
{
    if (!mSeeker)
        return;
    double duration = 0;
    if (!GetDuration(duration))
    {
        LONGLONG current = 0;
        LONGLONG stop = Rounded(seconds);
        mSeeker->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop,
                              AM_SEEKING_AbsolutePositioning);
        return;
    }
    double position = 0;
    if (!GetPosition(position) || position + seconds >= duration)
        return;
    LONGLONG current = Rounded(position);
    LONGLONG stop = current + Rounded(seconds);
    mSeeker->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

bool CDirectShowGraph::GetPlayDuration(double& seconds)
{
    LONGLONG current = 0, stop = 0;
    if (!mSeeker || FAILED(mSeeker->GetPositions(&current, &stop)))
        return false;
    seconds = static_cast<double>(stop - current) * 1e-7;
    return true;
}

void CDirectShowGraph::BroadcastSeekerConnected()
{
    mSeeker->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    Broadcast(MessageSeekerConnected, this, nullptr);
}

void CDirectShowGraph::ConnectSeeker()
{
    if (!mGraph || mSeeker)
        return;
    mSeeker = QueryFor<IMediaSeeking>(mGraph);
    if (mSeeker)
        BroadcastSeekerConnected();
}

void CDirectShowGraph::DisconnectSeeker()
{
    if (!mSeeker)
        return;
    Broadcast(MessageSeekerDisconnected, this, nullptr);
    SafeRelease(mSeeker);
}

void CDirectShowGraph::ReconnectSeeker()
{
    DisconnectSeeker();
    ConnectSeeker();
}

void CDirectShowGraph::ReconnectSeeker(CFilterPin* pin)
{
    DisconnectSeeker();
    IPin* found = pin ? pin->GetPin() : nullptr;
    if (!found)
        return;
    mSeeker = QueryFor<IMediaSeeking>(found);
    if (mSeeker)
        BroadcastSeekerConnected();
}

bool CDirectShowGraph::ConnectPins(CFilterPin* a, CFilterPin* b, const AM_MEDIA_TYPE* type)
{
    if (!a || !b || !mGraph)
        return false;
    CFilterPin* input = a->IsInputPin() ? a : b;
    CFilterPin* output = input == a ? b : a;
    return SUCCEEDED(mGraph->ConnectDirect(output->GetPin(), input->GetPin(), type));
}

void CDirectShowGraph::DisconnectPin(CFilterPin* pin)
{
    if (!mGraph || !pin)
        return;
    DisconnectSeeker();
    mGraph->Disconnect(pin->GetPin());
}

bool CDirectShowGraph::SetVideoWindow(CDirectShowWindow* window)
{
    if (window == mVideoWindow)
        return true;
    // The old window lets this graph go (it asks for no further detaching: this one is still current).
    CDirectShowWindow* old = mVideoWindow;
    if (old)
        old->SetGraph(nullptr);
    mVideoWindow = window;
    if (window)
        window->SetGraph(this);
    return true;
}

bool CDirectShowGraph::SetDisplayWindow(HWND hwnd)
{
    if (!mVideoWindowInterface)
        return false;
    mVideoWindowInterface->put_Owner(reinterpret_cast<OAHWND>(hwnd));
    if (!hwnd)
        return true;
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(hwnd, &client);
    mVideoWindowInterface->put_Left(0);
    mVideoWindowInterface->put_Top(0);
    mVideoWindowInterface->put_Width(client.right - client.left);
    mVideoWindowInterface->put_Height(client.bottom - client.top);
    mVideoWindowInterface->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return true;
}

bool CDirectShowGraph::SetNotifyWindow(HWND hwnd)
{
    if (!mEvents)
        return false;
    mEvents->SetNotifyWindow(reinterpret_cast<OAHWND>(hwnd), WM_GRAPHNOTIFY, 0);
    return true;
}

bool CDirectShowGraph::SetNotificationWindow(const CWnd* window)
{
    return SetNotifyWindow(window ? window->GetSafeHwnd() : nullptr);
}

void CDirectShowGraph::HandleEvent(WPARAM, LPARAM)
{
    if (!mEvents)
        return;
    for (;;)
    {
        LONG code = 0;
        LONG_PTR param1 = 0, param2 = 0;
        if (FAILED(mEvents->GetEvent(&code, &param1, &param2, 0)))
            return; // empty, or failing
        mEvents->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE)
            break;
    }
    LONG handled = 0;
    Broadcast(MessageGraphComplete, &handled, nullptr);
    // A listener that handled the completion may have destroyed this graph.
    if (handled)
        return;
    Stop();
    ResetPosition();
}

bool CDirectShowGraph::ShowWindow(bool show)
{
    return mVideoWindowInterface && SUCCEEDED(mVideoWindowInterface->put_Visible(show ? kTrue : kFalse));
}

bool CDirectShowGraph::ShowFullScreen(bool fullScreen)
{
    return mVideoWindowInterface &&
           SUCCEEDED(mVideoWindowInterface->put_FullScreenMode(fullScreen ? kTrue : kFalse));
}
