#include "mediapanels/ScreenRecorderController.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ScreenRecorderSetting.h"

#include "ui/afx/Controls.h"
#include "uikit/ExpandPanel.h"

CScreenRecorderController::~CScreenRecorderController() = default;

void CScreenRecorderController::SetScreenRecorder(CScreenRecorderSetting* setting)
{
    if (setting == mSetting)
        return;
    if (mSetting)
    {
        mSetting->GetScreenInput().RemoveListener(this);
        mSetting->RemoveListener(this);
    }
    mSetting = setting;
    if (mSetting)
    {
        mSetting->GetScreenInput().AddListener(this);
        mSetting->AddListener(this);
    }
    Refresh();
}

void CScreenRecorderController::ReflectMinimizeWhenCapture()
{
    if (mSetting && mMinimize)
        mMinimize->SetCheck(mSetting->GetMinimizeWhenCapture() ? BST_CHECKED : BST_UNCHECKED);
}

void CScreenRecorderController::ReflectCaptureAudio()
{
    if (!mSetting || !mAudioPanel)
        return;
    bool audio = mSetting->GetScreenInput().GetCaptureAudio();
    mAudioPanel->ShowWindow(audio ? SW_SHOW : SW_HIDE);
    mAudioPanel->Activate(audio);
}

void CScreenRecorderController::EnterMinimizeWhenCapture()
{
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
