#pragma once

// The preview pane: a video window over a playback bar. It opens the bound input file in a playback graph
// of its own, shows it paused on its first frame at the output size and aspect handling, probes a newly
// chosen file into the bound model objects (a file without the media asked for is refused: its path is
// cleared) and takes files dropped on its video window. While no file is open the video window shows the
// draw text. Every bound model object is borrowed and must outlive its binding.

#include "mediapanels/Export.h"

#include "graphkit/DirectShowWindow.h"
#include "graphkit/FilePlaybackAdministrator.h"
#include "graphkit/PlayBackPanel.h"
#include "uikit/Panel.h"
#include "uikit/WindowLocator.h"

#include "corekit/Listener.h"

class CAudioInfo;
class CPersistFile;
class CVideoInfo;
class CVideoInput;
class CVideoOutput;

// What a file must hold to be accepted.
enum EPreviewMediaType : LONG
{
    PreviewMediaVideo = 1,
    PreviewMediaAudio = 2,
    PreviewMediaVideoAndAudio = 3
};

class MEDIAPANELS_API CVideoPanel : public CPanel, public CListener
{
public:
    explicit CVideoPanel(CWnd* parent);
    ~CVideoPanel() override;

    // Null unbinds. The video input binds its video and audio facts as well.
    void SetFile(CPersistFile* file);
    void SetVideoInput(CVideoInput* input);
    void SetVideoInfo(CVideoInfo* info);
    void SetAudioInfo(CAudioInfo* info);
    void SetVideoOutput(CVideoOutput* output);
    void SetDrawText(const char* text);
    void SetMediaType(LONG mediaType) { mMediaType = mediaType; }
    // Probe only: the facts are written, no preview plays.
    void SetValidateOnly(bool validateOnly) { mValidateOnly = validateOnly; }

    // Builds the preview graph of the bound file, paused on its first frame; false without a file or
    // when the graph cannot open it.
    bool Activate();
    // Stops and releases the preview graph.
    void Deactivate();
    // The bound file's path changed: probe it, keep it or refuse it.
    void RefreshFile();
    // The output's aspect ratio or scaling changed: rebuild the preview.
    void RefreshVideo();
    // Fits the video window into the area above the playback bar at the output's aspect ratio.
    void PlaceVideo();

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

    CFileAdjustedPlaybackAdministrator& GetAdministrator() { return mAdministrator; }
    CDirectShowWindow& GetVideoWindow() { return mVideoWindow; }
    CPlayBackPanel& GetPlayBackPanel() { return mPlayBackPanel; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Moves the listening from one bound object to another.
    template <class T>
    void Bind(T*& bound, T* object);
    void ShowDrawText();

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();

    CPlayBackPanel mPlayBackPanel;
    CWindowLocator mBarLocator;
    CFileAdjustedPlaybackAdministrator mAdministrator;
    CString mDrawText;
    CPersistFile* mFile = nullptr;
    CVideoInput* mVideoInput = nullptr;
    CVideoInfo* mVideoInfo = nullptr;
    CAudioInfo* mAudioInfo = nullptr;
    CVideoOutput* mVideoOutput = nullptr;
    LONG mMediaType = PreviewMediaVideo;
    bool mValidateOnly = false;
    CStatic mBarPlaceholder;
    CDirectShowWindow mVideoWindow;

    DECLARE_MESSAGE_MAP()
};
