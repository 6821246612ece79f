/*
 * Links a slide show's duration settings to two radio buttons and an editable combo. The Reflect
 * methods write the model's values to the controls; the Enter methods offer the user's input to
 * the model and, if it is refused, restore the display from the model. Accepted changes are shown
 * when the matching notification arrives in Respond. PopulateDurationCombo, ReflectDuration and
 * EnterDuration share one mapping, seconds = item index + 1, and have to change together.
 */
#include "mediapanels/SlideShowController.h"

#include "mediapanels/ControllerUtils.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/SlideShow.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"
#include "uikit/EntryCombo.h"
#include "win32/NumberText.h"

CSlideShowController::~CSlideShowController() = default;

void CSlideShowController::SetControls(CButton* automatic, CButton* manual, CEntryCombo* duration)
{
    mAutomatic = automatic;
    mManual = manual;
    // The combo is bound for its commit message, which ListenToMessage handles. The buttons are
    // just stored, so their clicks have to come in as calls to the Enter methods.
    UControllerUtils::Bind(this, mDuration, duration);
}

void CSlideShowController::SetSlideShow(CSlideShow* show)
{
    if (!UControllerUtils::Bind(this, mShow, show))
        return;
    SetAudioFile(mShow ? &mShow->GetInputFile() : nullptr);
    Refresh();
}

void CSlideShowController::SetAudioFile(CPersistFile* file)
{
    UControllerUtils::Bind(this, mAudioFile, file);
}

void CSlideShowController::PopulateDurationCombo()
{
    if (!mShow || !mDuration)
        return;
    mDuration->ResetContent();
    for (int seconds = 1; seconds <= kDurationChoices; ++seconds)
        mDuration->AddString(UStringBuffer::Text(seconds));
}

void CSlideShowController::ReflectAudioFile()
{
    if (mAudioFile)
        UControllerUtils::Enable(mAutomatic, !mAudioFile->GetFilePath().IsEmpty());
}

void CSlideShowController::ReflectAutoDuration()
{
    if (!mShow)
        return;
    bool automatic = mShow->GetAutoDuration();
    UControllerUtils::SetCheck(mManual, !automatic);
    UControllerUtils::SetCheck(mAutomatic, automatic);
    UControllerUtils::Enable(mDuration, !automatic);
}

void CSlideShowController::ReflectDuration()
{
    if (!mShow || !mDuration)
        return;
    double duration = mShow->GetSlideDuration();
    // A duration of 3.0 selects index 2. A duration of 2.5 matches no choice and is written as
    // "2.50", and 10.0, above the last choice, as "10.00".
    for (int seconds = 1; seconds <= kDurationChoices; ++seconds)
        if (duration == seconds)
        {
            mDuration->SetCurSel(seconds - 1);
            return;
        }
    char text[64] = {};
    UNumberText::Format(text, sizeof(text), "%.2f", duration);
    // Clearing the selection also empties the edit field, so the text has to be written after it.
    mDuration->SetCurSel(-1);
    mDuration->SetWindowText(text);
}

void CSlideShowController::EnterAutoDuration()
{
    if (mShow && !mShow->SetAutoDuration(true))
        ReflectAutoDuration();
}

void CSlideShowController::EnterManualDuration()
{
    if (mShow && !mShow->SetAutoDuration(false))
        ReflectAutoDuration();
}

void CSlideShowController::EnterDuration()
{
    if (!mShow || !mDuration)
        return;
    int index = mDuration->GetCurSel();
    // Index 4 stands for 5.0 seconds. With nothing selected the index is -1, which leaves the
    // model alone and shows its value again.
    if (index < 0 || index >= kDurationChoices || !mShow->SetSlideDuration(index + 1.0))
        ReflectDuration();
}

void CSlideShowController::EnterDurationByEditing()
{
    if (!mShow || !mDuration)
        return;
    if (!mShow->SetSlideDuration(UNumberText::Atof(UControllerUtils::GetText(mDuration))))
        ReflectDuration();
}

void CSlideShowController::Refresh()
{
    // Filling resets the combo, so it has to come before ReflectDuration selects or writes the
    // value.
    PopulateDurationCombo();
    ReflectAudioFile();
    ReflectAutoDuration();
    ReflectDuration();
}

char* CSlideShowController::GetText(bool& /*complete*/)
{
    return UStringBuffer::Text("");
}

bool CSlideShowController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyPersistFileFilePath:
            ReflectAudioFile();
            return true;
        case NotifySlideShowAutoDuration:
            ReflectAutoDuration();
            return true;
        case NotifySlideShowSlideDuration:
            ReflectDuration();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

bool CSlideShowController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageEntryCommitted && mDuration && a == static_cast<CBroadcaster*>(mDuration))
    {
        EnterDurationByEditing();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}
