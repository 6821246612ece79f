/*
 * Shows the bound file in a playback graph and keeps that graph in step with the model objects it
 * listens to. A changed path, whether set elsewhere or by a drop on the video window, arrives in
 * Respond and leads to RefreshFile, which probes the file, writes its facts to the model and
 * either keeps the paused preview or clears the path. A changed aspect ratio or scaling leads to
 * RefreshVideo, which rebuilds the graph with the new settings. Both go through Deactivate and
 * then Activate, so one graph at a time is shared by the administrator, the playback bar and the
 * video window.
 */
#include "mediapanels/VideoPanel.h"

#include "mediapanels/PreviewResource.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"
#include "mediamodel/AudioInfo.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoOutput.h"
#include "uikit/CursorGuards.h"
#include "uikit/WindowsUtils.h"

#include "dshow/Control.h"
#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CVideoPanel, CPanel)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// The space between the panel's edges (and the playback bar) and the video window.
const int kVideoMargin = 8;
} // namespace

CVideoPanel::CVideoPanel(CWnd* parent) : CPanel(IDD_VIDEO_PANEL, parent), mPlayBackPanel(this)
{
    // The bar keeps its height at the panel's bottom and stretches with its width.
    mBarLocator.SetLeft(0);
    mBarLocator.SetRight(256);
    mBarLocator.SetTop(256);
    mBarLocator.SetBottom(256);
    // Brings the video window's dropped files to ListenToMessage.
    mVideoWindow.AddListener(this);
}

CVideoPanel::~CVideoPanel()
{
    // The window goes while this is still a whole CVideoPanel, so OnDestroy can run; in a base
    // destructor the message would no longer reach it. The Deactivate below also serves a panel
    // that had no window, and so may run a second time.
    if (GetSafeHwnd())
        DestroyWindow();
    Deactivate();
}

template <class T>
void CVideoPanel::Bind(T*& bound, T* object)
{
    if (bound)
        bound->RemoveListener(this);
    bound = object;
    if (bound)
        bound->AddListener(this);
}

void CVideoPanel::SetFile(CPersistFile* file)
{
    if (file == mFile)
        return;
    Bind(mFile, file);
    // A file that already has a path is not opened by binding it; that waits for Activate or a
    // path notification.
    if (mFile && mFile->GetFilePath().IsEmpty())
        ShowDrawText();
}

void CVideoPanel::SetVideoInput(CVideoInput* input)
{
    if (input == mVideoInput)
        return;
    Bind(mVideoInput, input);
    // The input's own facts replace whatever was bound before, and a null input unbinds both.
    SetVideoInfo(input ? &input->GetVideoInfo() : nullptr);
    SetAudioInfo(input ? &input->GetAudioInfo() : nullptr);
}

void CVideoPanel::SetVideoInfo(CVideoInfo* info)
{
    if (info != mVideoInfo)
        Bind(mVideoInfo, info);
}

void CVideoPanel::SetAudioInfo(CAudioInfo* info)
{
    if (info != mAudioInfo)
        Bind(mAudioInfo, info);
}

void CVideoPanel::SetVideoOutput(CVideoOutput* output)
{
    if (output != mVideoOutput)
        Bind(mVideoOutput, output);
}

void CVideoPanel::SetDrawText(const char* text)
{
    mDrawText = text;
    if (mFile && mFile->GetFilePath().IsEmpty())
        ShowDrawText();
}

void CVideoPanel::ShowDrawText()
{
    mVideoWindow.SetDrawText(mDrawText);
    if (mVideoWindow.GetSafeHwnd())
        mVideoWindow.Invalidate();
}

CString CVideoPanel::GetDetailedText(bool&)
{
    return CString();
}

void CVideoPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_PLAYBACK_PLACEHOLDER, mBarPlaceholder);
    DDX_Control(dx, IDC_VIDEO_WINDOW, mVideoWindow);
}

BOOL CVideoPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    if (mPlayBackPanel.CreateInWindow(this))
    {
        UWindowsUtils::ReplaceWindow(&mPlayBackPanel, &mBarPlaceholder);
        mBarLocator.SetWindow(&mPlayBackPanel);
    }
    // Comes after the bar has taken its place, because the bar's top edge limits the video area.
    PlaceVideo();
    mAdministrator.SetVideoWindow(&mVideoWindow);
    mVideoWindow.DragAcceptFiles(TRUE);
    return TRUE;
}

bool CVideoPanel::Activate()
{
    if (!mFile)
        return false;
    mAdministrator.SetFilePath(mFile->GetFilePath());
    if (!mAdministrator.Create())
        return false;
    // The graph exists once Create has succeeded, so the bar gets it here; pausing then brings up
    // the first frame without playing on.
    mPlayBackPanel.SetGraph(mAdministrator.GetGraph());
    mAdministrator.Pause();
    return true;
}

void CVideoPanel::Deactivate()
{
    // The bar lets go of the graph before it is released, or it would be left pointing at a graph
    // that is gone.
    mAdministrator.Stop();
    mPlayBackPanel.SetGraph(nullptr);
    mAdministrator.Release();
}

void CVideoPanel::RefreshFile()
{
    if (!mFile)
        return;
    StWaitCursor wait;
    Deactivate();
    // The graph chooses the container and the decoders anew.
    mAdministrator.SetSplitterType(ESplitterType(0));
    mAdministrator.SetVideoType(EVideoType(0));
    mAdministrator.SetAudioType(EAudioType(0));
    mVideoWindow.ShowWindow(SW_HIDE);

    const bool opened = Activate();
    bool accepted = false;
    // The facts are written through the video info, so without one even a file that opens is
    // refused.
    if (opened && mVideoInfo)
    {
        switch (mMediaType)
        {
            case PreviewMediaVideo:
                accepted = mAdministrator.HasVideo();
                break;
            case PreviewMediaAudio:
                accepted = mAdministrator.HasAudio();
                break;
            case PreviewMediaVideoAndAudio:
                accepted = mAdministrator.HasVideo() && mAdministrator.HasAudio();
                break;
            // A media type outside the three leaves accepted false, and the file is refused.
            default:
                break;
        }
    }
    if (accepted)
    {
        // Every fact is read before the first is written: a setter's notification may rebuild the preview.
        const LONG container = mAdministrator.GetSplitterType();
        const double duration = mAdministrator.GetDuration();
        const LONG videoType = mAdministrator.GetVideoType();
        const LONG audioType = mAdministrator.GetAudioType();
        const USHORT width = mAdministrator.GetWidth();
        const USHORT height = mAdministrator.GetHeight();
        const double frameRate = mAdministrator.GetFrameRate();
        const double aspectRatio = mAdministrator.GetAspectRatio();
        const ULONG sampleRate = mAdministrator.GetSampleRate();
        const USHORT channels = mAdministrator.GetChannelCount();
        const USHORT bits = mAdministrator.GetBitsPerSample();
        if (mVideoInput)
        {
            mVideoInput->SetSplitterType(container);
            mVideoInput->SetDuration(duration);
        }
        mVideoInfo->SetVideoType(videoType);
        if (mAudioInfo)
            mAudioInfo->SetAudioType(audioType);
        mVideoInfo->SetWidth(width);
        mVideoInfo->SetHeight(height);
        mVideoInfo->SetFrameRate(frameRate);
        // The probed aspect; the user's input aspect ratio is the video info's own.
        mVideoInfo->SetOriginalAspectRatio(aspectRatio);
        if (mAudioInfo)
        {
            mAudioInfo->SetSampleRate(sampleRate);
            mAudioInfo->SetChannelCount(channels);
            mAudioInfo->SetBitsPerSample(bits);
        }
    }
    if (opened)
        mAdministrator.Stop();
    if (accepted)
    {
        PlaceVideo();
        mVideoWindow.ShowWindow(SW_SHOW);
        mAdministrator.Pause();
        // The facts stay in the model, but the graph is given up again and the file is no longer
        // held open by it.
        if (mValidateOnly)
            Deactivate();
    }
    else
    {
        // Refused: the path is cleared (the nested refresh opens nothing and changes nothing more).
        mFile->SetFilePath("");
        mVideoWindow.ShowWindow(SW_SHOW);
        Deactivate();
    }
    // The path is read again because a refusal has just cleared it: a refused file brings the draw
    // text back, an accepted one blanks it.
    mVideoWindow.SetDrawText(mFile->GetFilePath().IsEmpty() ? static_cast<const char*>(mDrawText) : "");
    if (mVideoWindow.GetSafeHwnd())
        mVideoWindow.Invalidate();
}

void CVideoPanel::RefreshVideo()
{
    // A panel that just probes keeps no preview, so there is nothing to rebuild.
    if (mValidateOnly)
        return;
    StWaitCursor wait;
    mVideoWindow.ShowWindow(SW_HIDE);
    Deactivate();
    PlaceVideo();
    // The settings go in between the release of the old graph and the building of the next. If
    // either object is unbound, the administrator keeps the settings it had.
    if (mVideoOutput && mVideoInfo)
    {
        mAdministrator.SetWidth(mVideoOutput->GetWidth());
        mAdministrator.SetHeight(mVideoOutput->GetHeight());
        mAdministrator.SetInputAspectRatio(mVideoInfo->GetAspectRatio());
        mAdministrator.SetOutputAspectRatio(mVideoOutput->GetAspectRatio());
        mAdministrator.SetScaling(TVideoScaling(mVideoOutput->GetScaling()));
    }
    Activate();
    mVideoWindow.ShowWindow(SW_SHOW);
}

void CVideoPanel::PlaceVideo()
{
    // A size message can come before the dialog's controls are attached.
    if (!mVideoWindow.GetSafeHwnd())
        return;
    CRect r;
    GetClientRect(&r);
    CRect bar;
    if (mPlayBackPanel.GetSafeHwnd() && UWindowsUtils::GetInParentRect(&mPlayBackPanel, &bar))
        r.bottom = bar.top;
    r.DeflateRect(kVideoMargin, kVideoMargin);

    // An aspect ratio of 0 counts as not set and gives 4:3, which also keeps the division below
    // from dividing by zero.
    const double aspect =
        mVideoOutput && mVideoOutput->GetAspectRatio() != 0 ? mVideoOutput->GetAspectRatio() : 4.0 / 3.0;
    const int h = r.bottom - r.top;
    const int w = r.right - r.left;
    // The width the picture would need at full height. In an area of 400 by 240 at 4:3 it is 320,
    // so the window is 320 wide and moves in by 40. In 300 by 240 the same 320 does not fit: the
    // height becomes 225 and the top moves down by 7.
    const int c = int(aspect * h);
    if (c < w)
    {
        // Narrower than the area: centred across.
        r.left += (w - c) >> 1;
        r.right = r.left + c;
    }
    else
    {
        const int b = int(w / aspect);
        r.top += (h - b) >> 1;
        r.bottom = r.top + b;
    }
    mVideoWindow.MoveWindow(&r, TRUE);
    // A preview that is showing fills the moved window, as it fills the window it was built in.
    CDirectShowGraph* graph = mAdministrator.GetGraph();
    // The query's reference is given back by Release below; without a graph the step is skipped.
    if (IVideoWindow* video = graph ? graphkit::QueryFor<IVideoWindow>(graph->GetGraph()) : nullptr)
    {
        video->SetWindowPosition(0, 0, r.Width(), r.Height());
        video->Release();
    }
}

bool CVideoPanel::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg != MessageFileDropped)
        return CListener::ListenToMessage(msg, a, b);
    if (mFile)
        mFile->SetFilePath(static_cast<const char*>(a));
    // Setting the path runs the probe through the path notification, and a refusal clears it, so a
    // path that is still there means the drop was accepted. The answer goes back through b, which
    // may be null.
    if (bool* accepted = static_cast<bool*>(const_cast<void*>(b)))
        *accepted = mFile && !mFile->GetFilePath().IsEmpty();
    return true;
}

bool CVideoPanel::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // The code alone picks the reaction; which bound object sent it makes no difference.
    switch (code)
    {
        case NotifyImageInfoAspectRatio:
        case NotifyVideoOutputScaling:
            RefreshVideo();
            return true;
        case NotifyPersistFileFilePath:
            RefreshFile();
            return true;
        default:
            return CListener::Respond(code, sender, value1, value2);
    }
}

void CVideoPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    // The bar moves first, since PlaceVideo measures from its new top edge.
    mBarLocator.Move();
    PlaceVideo();
}

void CVideoPanel::OnClose()
{
    Deactivate();
    CPanel::OnClose();
}

void CVideoPanel::OnDestroy()
{
    // The graph draws into the video window, so it is released before the windows are taken down.
    Deactivate();
    CPanel::OnDestroy();
}
