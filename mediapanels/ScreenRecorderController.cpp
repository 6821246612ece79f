/*
 * Ties a screen recorder setting to the minimize check box and to the audio panel. It listens to
 * two objects, the setting and the screen input inside it, because the audio flag belongs to the
 * input. Respond turns their notifications into Reflect calls, and EnterMinimizeWhenCapture stores
 * the check box's state.
 */
#include "mediapanels/ScreenRecorderController.h"

#include "mediapanels/ControllerUtils.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ScreenRecorderSetting.h"

#include "ui/afx/Controls.h"
#include "uikit/ExpandPanel.h"

CScreenRecorderController::~CScreenRecorderController() = default;

void CScreenRecorderController::SetScreenRecorder(CScreenRecorderSetting* setting)
{
    // Setting the same object again is a no-op, without a refresh.
    if (setting == mSetting)
        return;
    // Has to run before the next call replaces mSetting, which is still needed to reach the old
    // screen input. Either side may be null.
    UControllerUtils::Rebind(this, mSetting ? &mSetting->GetScreenInput() : nullptr,
                             setting ? &setting->GetScreenInput() : nullptr);
    UControllerUtils::Bind(this, mSetting, setting);
    Refresh();
}

void CScreenRecorderController::ReflectMinimizeWhenCapture()
{
    if (mSetting)
        UControllerUtils::SetCheck(mMinimize, mSetting->GetMinimizeWhenCapture());
}

void CScreenRecorderController::ReflectCaptureAudio()
{
    if (!mSetting || !mAudioPanel)
        return;
    bool audio = mSetting->GetScreenInput().GetCaptureAudio();
    // The panel is shown and activated by the same flag, so a hidden audio panel is never left
    // active.
    UControllerUtils::Show(mAudioPanel, audio);
    mAudioPanel->Activate(audio);
}

void CScreenRecorderController::EnterMinimizeWhenCapture()
{
    // If the setter returns false, the box is redrawn from the setting.
    if (mSetting && mMinimize && !mSetting->SetMinimizeWhenCapture(mMinimize->GetCheck() == BST_CHECKED))
        ReflectMinimizeWhenCapture();
}

void CScreenRecorderController::Refresh()
{
    CObjectController::Refresh();
    ReflectMinimizeWhenCapture();
    ReflectCaptureAudio();
}

void CScreenRecorderController::Enable()
{
    CObjectController::Enable();
    if (mMinimize)
        mMinimize->EnableWindow(TRUE);
    // Brings the check mark and the audio panel up to date with changes made in the meantime.
    Refresh();
}

void CScreenRecorderController::Disable()
{
    CObjectController::Disable();
    if (mMinimize)
        mMinimize->EnableWindow(FALSE);
}

bool CScreenRecorderController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // This code stems from the nested screen input, so it arrives only while SetScreenRecorder
    // keeps that input bound.
    if (code == NotifyScreenInputCaptureAudio)
    {
        ReflectCaptureAudio();
        return true;
    }
    if (code == NotifyScreenRecorderSettingMinimizeWhenCapture)
    {
        ReflectMinimizeWhenCapture();
        return true;
    }
    return CObjectController::Respond(code, sender, value1, value2);
}
