#pragma once

// Ties an output type's container to a combo and decides which codec panels show: in video mode AVI shows
// the video and audio sections, WMV the Windows Media panel; in audio mode the audio codec panel shows for
// every container but Windows Media, which shows its own panel, and offers its compressor choice for AVI
// only.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CAudioCodecPanel;
class CExpandPanel;
class CVideoCodecPanel;
class CVideoType;
class CWindowsMediaPanel;

class MEDIAPANELS_API CVideoTypeController : public CObjectController
{
public:
    // audio: the sound containers are listed.
    explicit CVideoTypeController(bool audioMode = false);
    CVideoTypeController(const CVideoTypeController&) = default;
    CVideoTypeController& operator=(const CVideoTypeController&) = default;
    ~CVideoTypeController() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // The container's short name and the summary of the panel that shows its codec, which may clear ok.
    virtual char* GetText(bool& ok);

    void SetVideoType(CVideoType* videoType);
    CVideoType* GetVideoType() const { return mVideoType; }
    void SetControls(CComboBox* splitterTypeCombo);
    // The panels shown and hidden by container; any may be null.
    void SetExpandPanels(CExpandPanel* videoExpandPanel, CVideoCodecPanel* videoPanel,
                         CExpandPanel* audioExpandPanel, CAudioCodecPanel* audioPanel,
                         CWindowsMediaPanel* windowsMediaPanel);
    void SetWindows(CAudioCodecPanel* audioPanel, CWindowsMediaPanel* windowsMediaPanel);

    void PopulateSplitterTypeCombo();
    void ReflectSplitterType();
    void EnterSplitterType();

protected:
    bool mAudioMode = false;
    CVideoType* mVideoType = nullptr;
    CComboBox* mSplitterTypeCombo = nullptr;
    CExpandPanel* mVideoExpandPanel = nullptr;
    CVideoCodecPanel* mVideoPanel = nullptr;
    CExpandPanel* mAudioExpandPanel = nullptr;
    CAudioCodecPanel* mAudioPanel = nullptr;
    CWindowsMediaPanel* mWindowsMediaPanel = nullptr;
};
