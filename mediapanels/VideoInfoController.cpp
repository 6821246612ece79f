/*
 * Shows a video's width, height and frame rate and passes changes of its aspect ratio back to it.
 * Notifications from the video reach the Reflect methods through Respond. A chosen entry, typed
 * text and a reset each end in the video's SetAspectRatio, and a false result makes the combo show
 * the video's own ratio again. The controls are optional, and handing them over draws nothing
 * until Refresh.
 */
#include "mediapanels/VideoInfoController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoInfo.h"
#include "uikit/EntryCombo.h"

bool CVideoInfoController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // The combo is compared as a CBroadcaster*, since that part may have another address than the
    // whole object. A null combo is ruled out first, so a message with a null sender cannot match
    // it.
    if (msg == MessageEntryCommitted && mAspectRatioCombo &&
        a == static_cast<const CBroadcaster*>(mAspectRatioCombo))
    {
        EnterAspectRatioByEditing();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

bool CVideoInfoController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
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
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CVideoInfoController::Refresh()
{
    // The list must be filled before ReflectAspectRatio, which may select one of its entries.
    PopulateAspectRatioCombo();
    ReflectWidth();
    ReflectHeight();
    ReflectFrameRate();
    ReflectAspectRatio();
}

char* CVideoInfoController::GetText(bool&)
{
    return UStringBuffer::Text("");
}

void CVideoInfoController::SetVideoInfo(CVideoInfo* videoInfo)
{
    if (UControllerUtils::Bind(this, mVideoInfo, videoInfo))
        Refresh();
}

void CVideoInfoController::SetControls(CStatic* widthStatic, CStatic* heightStatic, CStatic* frameRateStatic,
                                       CEntryCombo* aspectRatioCombo)
{
    mWidthStatic = widthStatic;
    mHeightStatic = heightStatic;
    mFrameRateStatic = frameRateStatic;
    // Rebind needs the old combo, so it runs before the member is overwritten.
    UControllerUtils::Rebind(this, mAspectRatioCombo, aspectRatioCombo);
    mAspectRatioCombo = aspectRatioCombo;
}

char* CVideoInfoController::GetFrameRateText(double frameRate)
{
    return UControllerUtils::GetFrameRateText(frameRate);
}

char* CVideoInfoController::GetAspectRatioText(double aspectRatio)
{
    return UControllerUtils::GetAspectRatioText(aspectRatio);
}

void CVideoInfoController::PopulateAspectRatioCombo()
{
    UControllerUtils::PopulateAspectRatioCombo(mAspectRatioCombo);
}

void CVideoInfoController::ReflectWidth()
{
    if (mVideoInfo)
        UControllerUtils::SetNumber(mWidthStatic, mVideoInfo->GetWidth());
}

void CVideoInfoController::ReflectHeight()
{
    if (mVideoInfo)
        UControllerUtils::SetNumber(mHeightStatic, mVideoInfo->GetHeight());
}

void CVideoInfoController::ReflectFrameRate()
{
    if (mVideoInfo && mFrameRateStatic)
        mFrameRateStatic->SetWindowText(GetFrameRateText(mVideoInfo->GetFrameRate()));
}

void CVideoInfoController::ReflectAspectRatio()
{
    if (mVideoInfo)
        UControllerUtils::SelectOrWrite(mAspectRatioCombo, GetAspectRatioText(mVideoInfo->GetAspectRatio()));
}

// Uses the selected entry because a combo box sends its selection change before its edit text is
// updated; reading the text here could give the previous ratio.
void CVideoInfoController::EnterAspectRatio()
{
    if (mAspectRatioCombo)
        SetAspectRatio(UControllerUtils::GetSelectedText(mAspectRatioCombo));
}

void CVideoInfoController::EnterAspectRatioByEditing()
{
    if (mAspectRatioCombo)
        SetAspectRatio(UControllerUtils::GetText(mAspectRatioCombo));
}

// Both ways of entering a ratio meet here, so a refused one is handled alike whether it was chosen
// or typed.
void CVideoInfoController::SetAspectRatio(const char* text)
{
    if (mVideoInfo && !mVideoInfo->SetAspectRatio(UControllerUtils::GetAspectRatio(text)))
        ReflectAspectRatio();
}

// The original ratio passes through the same setter as an entered one, so it can be refused too,
// and the combo is then redrawn.
void CVideoInfoController::ResetAspectRatio()
{
    if (mVideoInfo && !mVideoInfo->SetAspectRatio(mVideoInfo->GetOriginalAspectRatio()))
        ReflectAspectRatio();
}
