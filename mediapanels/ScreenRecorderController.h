#pragma once

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"

class CButton;
class CExpandPanel;
class CScreenRecorderSetting;

// Ties a screen recording's own flag (minimize while capturing) to a check box and shows the sound
// panel only while its screen input records sound.
class MEDIAPANELS_API CScreenRecorderController : public CObjectController
{
public:
    CScreenRecorderController() = default;
    CScreenRecorderController(const CScreenRecorderController&) = default;
    CScreenRecorderController& operator=(const CScreenRecorderController&) = default;
    ~CScreenRecorderController() override;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;

    // Listens to the setting and to its screen input.
    void SetScreenRecorder(CScreenRecorderSetting* setting);
    CScreenRecorderSetting* GetScreenRecorder() const { return mSetting; }
    void SetRecorderControls(CButton* minimize) { mMinimize = minimize; }
    void SetAudioPanel(CExpandPanel* panel) { mAudioPanel = panel; }

    void ReflectMinimizeWhenCapture();
    void ReflectCaptureAudio();
    void EnterMinimizeWhenCapture();

protected:
    CScreenRecorderSetting* mSetting = nullptr;
    CButton* mMinimize = nullptr;
    CExpandPanel* mAudioPanel = nullptr;
};
