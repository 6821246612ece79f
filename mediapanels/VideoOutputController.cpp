/*
 * Ties the controls for a video output's size, frame rate, aspect ratio, scaling and timecode
 * option to the output object. Respond turns each of its notifications into a Reflect method that
 * redraws one part of the panel. The Enter methods carry user input the other way, and when a
 * setter returns false they reflect the stored value over the refused one. Two check boxes also
 * decide whether the size and frame rate controls are visible. Once SetControls and SetStatics
 * have stored the controls, a Refresh is needed to fill them.
 */
#include "mediapanels/VideoOutputController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoOutput.h"
#include "uikit/EntryCombo.h"
#include "uikit/EntryField.h"
#include "win32/NumberText.h"

#include <cstring>

bool CVideoOutputController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageEntryCommitted)
    {
        // Each sender is compared as the base class pointer it is expected to arrive as: CEdit for
        // the fields, CBroadcaster for the combos. Changing a cast could change the address and
        // stop the match.
        if (mWidthField && a == static_cast<const CEdit*>(mWidthField))
        {
            EnterWidth();
            return true;
        }
        if (mHeightField && a == static_cast<const CEdit*>(mHeightField))
        {
            EnterHeight();
            return true;
        }
        if (mAspectRatioCombo && a == static_cast<const CBroadcaster*>(mAspectRatioCombo))
        {
            EnterAspectRatioByEditing();
            return true;
        }
        if (mFrameRateCombo && a == static_cast<const CBroadcaster*>(mFrameRateCombo))
            EnterFrameRateByEditing();
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

bool CVideoOutputController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyImageInfoWidth:
            ReflectWidth();
            return true;
        case NotifyImageInfoHeight:
            ReflectHeight();
            return true;
        case NotifyImageInfoAspectRatio:
            ReflectAspectRatio();
            return true;
        case NotifyVideoInfoFrameRate:
            ReflectFrameRate();
            return true;
        case NotifyVideoOutputKeepSize:
            ReflectKeepSize();
            return true;
        case NotifyVideoOutputKeepFrameRate:
            ReflectKeepFrameRate();
            return true;
        case NotifyVideoOutputRegulateTimecode:
            ReflectRegulateTimecode();
            return true;
        case NotifyVideoOutputScaling:
            ReflectScaling();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CVideoOutputController::Refresh()
{
    // The lists come first, because filling the scaling list clears its selection and the Reflect
    // calls below choose among the entries.
    PopulateFrameRateCombo();
    PopulateAspectRatioCombo();
    PopulateScalingCombo();
    ReflectKeepSize();
    ReflectWidth();
    ReflectHeight();
    ReflectKeepFrameRate();
    ReflectFrameRate();
    ReflectAspectRatio();
    ReflectScaling();
    ReflectRegulateTimecode();
}

// Gives the size as text, such as "640 x 480" for a width of 640 and a height of 480. The result
// is empty without an output or when the output keeps its size, and ok is not touched.
char* CVideoOutputController::GetText(bool&)
{
    if (!mVideoOutput || mVideoOutput->GetKeepSize())
        return UStringBuffer::Text("");
    std::string text = UNumberText::ToText("%d x %d", mVideoOutput->GetWidth(), mVideoOutput->GetHeight());
    // The local string is destroyed on return, so its c_str() pointer cannot be returned directly.
    return UStringBuffer::Text(text.c_str());
}

void CVideoOutputController::SetVideoOutput(CVideoOutput* videoOutput)
{
    if (UControllerUtils::Bind(this, mVideoOutput, videoOutput))
        Refresh();
}

void CVideoOutputController::SetControls(CButton* keepSizeCheck, CEntryField* widthField,
                                         CEntryField* heightField, CButton* keepFrameRateCheck,
                                         CEntryCombo* frameRateCombo, CEntryCombo* aspectRatioCombo,
                                         CComboBox* scalingCombo, CButton* regulateTimecodeCheck)
{
    // Only controls that report commits through ListenToMessage are rebound. This happens before
    // the assignments because Rebind is given the old pointer from each member; the check boxes
    // and the scaling combo are simply stored.
    UControllerUtils::Rebind(this, mWidthField, widthField);
    UControllerUtils::Rebind(this, mHeightField, heightField);
    UControllerUtils::Rebind(this, mFrameRateCombo, frameRateCombo);
    UControllerUtils::Rebind(this, mAspectRatioCombo, aspectRatioCombo);
    mKeepSizeCheck = keepSizeCheck;
    mWidthField = widthField;
    mHeightField = heightField;
    mKeepFrameRateCheck = keepFrameRateCheck;
    mFrameRateCombo = frameRateCombo;
    mAspectRatioCombo = aspectRatioCombo;
    mScalingCombo = scalingCombo;
    mRegulateTimecodeCheck = regulateTimecodeCheck;
}

void CVideoOutputController::SetStatics(CStatic* widthLabel, CStatic* heightLabel, CStatic* frameRateLabel)
{
    mWidthLabel = widthLabel;
    mHeightLabel = heightLabel;
    mFrameRateLabel = frameRateLabel;
}

char* CVideoOutputController::GetFrameRateText(double frameRate)
{
    return UControllerUtils::GetFrameRateText(frameRate);
}

char* CVideoOutputController::GetAspectRatioText(double aspectRatio)
{
    return UControllerUtils::GetAspectRatioText(aspectRatio);
}

void CVideoOutputController::PopulateFrameRateCombo()
{
    UControllerUtils::PopulateFrameRateCombo(mFrameRateCombo);
}

void CVideoOutputController::PopulateAspectRatioCombo()
{
    UControllerUtils::PopulateAspectRatioCombo(mAspectRatioCombo);
}

void CVideoOutputController::PopulateScalingCombo()
{
    if (!mScalingCombo)
        return;
    mScalingCombo->ResetContent();
    // The list order differs from the scaling numbers: kLetterBoxText is added second but stands
    // for 2, and kPanScanText is added third but stands for 1. An entry's position must therefore
    // not be used as the scaling value.
    for (const char* text : {kScaleToFitText, kLetterBoxText, kPanScanText})
        mScalingCombo->AddString(text);
}

// Keeping the size hides both fields together with their labels. The hidden fields are still
// written by ReflectWidth and ReflectHeight, so they hold the current numbers when they are shown
// again.
void CVideoOutputController::ReflectKeepSize()
{
    if (!mVideoOutput)
        return;
    bool keep = mVideoOutput->GetKeepSize();
    UControllerUtils::SetCheck(mKeepSizeCheck, keep);
    for (CWnd* control : {static_cast<CWnd*>(mWidthField), static_cast<CWnd*>(mHeightField),
                          static_cast<CWnd*>(mWidthLabel), static_cast<CWnd*>(mHeightLabel)})
        UControllerUtils::Show(control, !keep);
}

void CVideoOutputController::ReflectWidth()
{
    if (mVideoOutput)
        UControllerUtils::SetNumber(mWidthField, mVideoOutput->GetWidth());
}

void CVideoOutputController::ReflectHeight()
{
    if (mVideoOutput)
        UControllerUtils::SetNumber(mHeightField, mVideoOutput->GetHeight());
}

// Works like ReflectKeepSize for the rate's combo and label, which show only while the rate is not
// kept.
void CVideoOutputController::ReflectKeepFrameRate()
{
    if (!mVideoOutput)
        return;
    bool keep = mVideoOutput->GetKeepFrameRate();
    UControllerUtils::SetCheck(mKeepFrameRateCheck, keep);
    UControllerUtils::Show(mFrameRateCombo, !keep);
    UControllerUtils::Show(mFrameRateLabel, !keep);
}

void CVideoOutputController::ReflectFrameRate()
{
    if (mVideoOutput)
        UControllerUtils::SelectOrWrite(mFrameRateCombo, GetFrameRateText(mVideoOutput->GetFrameRate()));
}

// The ratio's text is handed to SelectOrWrite, so a ratio outside the list can still be shown.
void CVideoOutputController::ReflectAspectRatio()
{
    if (mVideoOutput)
        UControllerUtils::SelectOrWrite(mAspectRatioCombo,
                                        GetAspectRatioText(mVideoOutput->GetAspectRatio()));
}

void CVideoOutputController::ReflectScaling()
{
    if (!mVideoOutput)
        return;
    // Selection goes by text, so the order of the list does not matter. A value other than 0, 1 or
    // 2 leaves the present selection alone.
    switch (mVideoOutput->GetScaling())
    {
        case 0:
            UControllerUtils::SelectExact(mScalingCombo, kScaleToFitText);
            break;
        case 1:
            UControllerUtils::SelectExact(mScalingCombo, kPanScanText);
            break;
        case 2:
            UControllerUtils::SelectExact(mScalingCombo, kLetterBoxText);
            break;
        default:
            break;
    }
}

void CVideoOutputController::ReflectRegulateTimecode()
{
    if (mVideoOutput)
        UControllerUtils::SetCheck(mRegulateTimecodeCheck, mVideoOutput->GetRegulateTimecode());
}

// A refused change sets the check box back and also restores the visibility of the size controls,
// as ReflectKeepSize does both.
void CVideoOutputController::EnterKeepSize()
{
    if (mVideoOutput && mKeepSizeCheck &&
        !mVideoOutput->SetKeepSize(mKeepSizeCheck->GetCheck() == BST_CHECKED))
        ReflectKeepSize();
}

// The field is redrawn here only after a refusal; a change that the output announces is redrawn
// through Respond.
void CVideoOutputController::EnterWidth()
{
    if (mVideoOutput && mWidthField && !mVideoOutput->SetWidth(UControllerUtils::GetSize(mWidthField)))
        ReflectWidth();
}

void CVideoOutputController::EnterHeight()
{
    if (mVideoOutput && mHeightField && !mVideoOutput->SetHeight(UControllerUtils::GetSize(mHeightField)))
        ReflectHeight();
}

void CVideoOutputController::EnterKeepFrameRate()
{
    if (mVideoOutput && mKeepFrameRateCheck &&
        !mVideoOutput->SetKeepFrameRate(mKeepFrameRateCheck->GetCheck() == BST_CHECKED))
        ReflectKeepFrameRate();
}

// For a choice from the list. The selected entry is read, since the edit text may still be the old
// one while the selection change is being handled.
void CVideoOutputController::EnterFrameRate()
{
    if (mFrameRateCombo)
        SetFrameRate(UControllerUtils::GetSelectedText(mFrameRateCombo));
}

// For typed text, which need not match an entry; ListenToMessage calls this when the combo
// commits.
void CVideoOutputController::EnterFrameRateByEditing()
{
    if (mFrameRateCombo)
        SetFrameRate(UControllerUtils::GetText(mFrameRateCombo));
}

// Chosen and typed rates both arrive here as text and become a number through GetFrameRate before
// the output may accept or refuse them.
void CVideoOutputController::SetFrameRate(const char* text)
{
    if (mVideoOutput && !mVideoOutput->SetFrameRate(UControllerUtils::GetFrameRate(text)))
        ReflectFrameRate();
}

void CVideoOutputController::EnterAspectRatio()
{
    if (mAspectRatioCombo)
        SetAspectRatio(UControllerUtils::GetSelectedText(mAspectRatioCombo));
}

void CVideoOutputController::EnterAspectRatioByEditing()
{
    if (mAspectRatioCombo)
        SetAspectRatio(UControllerUtils::GetText(mAspectRatioCombo));
}

// The shared end of both ratio entries: a refusal writes the output's own ratio back over what was
// chosen or typed.
void CVideoOutputController::SetAspectRatio(const char* text)
{
    if (mVideoOutput && !mVideoOutput->SetAspectRatio(UControllerUtils::GetAspectRatio(text)))
        ReflectAspectRatio();
}

void CVideoOutputController::EnterScaling()
{
    if (mScalingCombo)
        SetScaling(UControllerUtils::GetSelectedText(mScalingCombo));
}

void CVideoOutputController::EnterScalingByEditing()
{
    if (mScalingCombo)
        SetScaling(UControllerUtils::GetText(mScalingCombo));
}

void CVideoOutputController::SetScaling(const char* text)
{
    if (!mVideoOutput)
        return;
    // Starts at -1 because 0 is a valid scaling. Text equal to kPanScanText gives 1 and is offered
    // to the output; text matching none of the three stays -1, so the setter is skipped and the
    // combo returns to the stored scaling.
    LONG scaling = -1;
    if (strcmp(text, kScaleToFitText) == 0)
        scaling = 0;
    else if (strcmp(text, kLetterBoxText) == 0)
        scaling = 2;
    else if (strcmp(text, kPanScanText) == 0)
        scaling = 1;
    if (scaling < 0 || !mVideoOutput->SetScaling(scaling))
        ReflectScaling();
}

// BST_CHECKED is the only state that counts as on, so an indeterminate box would be entered as
// off.
void CVideoOutputController::EnterRegulateTimecode()
{
    if (mVideoOutput && mRegulateTimecodeCheck &&
        !mVideoOutput->SetRegulateTimecode(mRegulateTimecodeCheck->GetCheck() == BST_CHECKED))
        ReflectRegulateTimecode();
}
