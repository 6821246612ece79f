/*
 * Keeps a picture window and an aspect ratio combo in step with one slide. The Populate and
 * Reflect methods copy from the slide to the controls; the Enter methods carry a chosen or typed
 * ratio to the slide. A refused ratio makes the combo show the slide's own again, while an
 * accepted one is drawn when the slide's notification reaches Respond. The picture is placed
 * within the area that SetControls measured, not within the window's current rectangle.
 */
#include "mediapanels/SlideInfoController.h"

#include "mediapanels/ControllerUtils.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/SlideInfo.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"
#include "ui/WinUser.h"
#include "uikit/BitmapWindow.h"
#include "uikit/EntryCombo.h"
#include "uikit/WindowsUtils.h"

CSlideInfoController::~CSlideInfoController() = default;

CString CSlideInfoController::GetAspectRatioText(double aspectRatio)
{
    return UControllerUtils::GetAspectRatioText(aspectRatio);
}

double CSlideInfoController::GetAspectRatio(const char* text)
{
    return UControllerUtils::GetAspectRatio(text);
}

void CSlideInfoController::SetControls(CBitmapWindow* picture, CEntryCombo* aspect)
{
    mPicture = picture;
    // Measured here, before ReflectImage moves the window. Measured again after a move, the
    // letter-boxed rectangle would pass for the whole area and the picture could shrink further
    // with later ratios.
    if (mPicture)
        UWindowsUtils::GetInParentRect(mPicture, &mPictureArea);
    UControllerUtils::Bind(this, mAspectCombo, aspect);
    UControllerUtils::Enable(mAspectCombo, false);
}

void CSlideInfoController::SetSlideInfo(CSlideInfo* slide)
{
    if (!UControllerUtils::Bind(this, mSlide, slide))
        return;
    // The file is reached through the slide, so it is rebound together with it.
    SetImageFile(mSlide ? &mSlide->GetImageFile() : nullptr);
    Refresh();
}

void CSlideInfoController::SetImageFile(CPersistFile* file)
{
    UControllerUtils::Bind(this, mImageFile, file);
}

void CSlideInfoController::CalculateImageRect(CRect& rect)
{
    rect = mPictureArea;
    if (!mSlide)
        return;
    double aspect = mSlide->GetAspectRatio();
    int width = mPictureArea.Width();
    int height = mPictureArea.Height();
    // Not a number (no height) compares false: the picture then fills the area's width.
    if (aspect < static_cast<double>(width) / height)
    {
        // In a 200 by 100 area at left 0, a ratio of 1.5 gives w = 150, left = 25 and right = 175.
        // Adding 0.5 rounds to the nearest pixel, and taking right from left keeps the width at w
        // even if the spare space is odd.
        int w = static_cast<int>(aspect * height + 0.5);
        rect.left = mPictureArea.left + ((width - w) >> 1);
        rect.right = rect.left + w;
    }
    else
    {
        // In the same area, at top 0, a ratio of 4.0 gives h = 50, so the picture runs from 25 to
        // 75.
        int h = aspect > 0.0 ? static_cast<int>(width / aspect + 0.5) : height;
        rect.top = mPictureArea.top + ((height - h) >> 1);
        rect.bottom = rect.top + h;
    }
}

void CSlideInfoController::PopulateAspectRatioCombo()
{
    if (!mAspectCombo)
        return;
    mAspectCombo->ResetContent();
    if (!mSlide)
    {
        mAspectCombo->EnableWindow(FALSE);
        return;
    }
    mAspectCombo->EnableWindow(TRUE);
    UControllerUtils::PopulateAspectRatioCombo(mAspectCombo);
}

void CSlideInfoController::ReflectAspectRatio()
{
    if (!mSlide || !mAspectCombo)
        return;
    UControllerUtils::SelectOrWrite(mAspectCombo, GetAspectRatioText(mSlide->GetAspectRatio()));
}

void CSlideInfoController::ReflectImage()
{
    if (!mPicture)
        return;
    if (!mSlide)
    {
        mPicture->ShowWindow(SW_HIDE);
        return;
    }
    CRect rect;
    CalculateImageRect(rect);
    mPicture->MoveWindow(&rect, TRUE);
    mPicture->Load(mSlide->GetImageFile().GetFilePath());
    mPicture->ShowWindow(SW_SHOW);
    mPicture->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSlideInfoController::EnterAspectRatioText(const CString& text)
{
    if (mSlide && !mSlide->SetAspectRatio(GetAspectRatio(text)))
        ReflectAspectRatio();
}

void CSlideInfoController::EnterAspectRatio()
{
    if (!mSlide || !mAspectCombo)
        return;
    if (mAspectCombo->GetCurSel() >= 0)
        EnterAspectRatioText(UControllerUtils::GetSelectedText(mAspectCombo));
}

void CSlideInfoController::EnterAspectRatioByEditing()
{
    if (!mSlide || !mAspectCombo)
        return;
    EnterAspectRatioText(UControllerUtils::GetText(mAspectCombo));
}

void CSlideInfoController::Refresh()
{
    // Filling comes first: ResetContent also clears the edit field, and ReflectAspectRatio then
    // writes the ratio into it.
    PopulateAspectRatioCombo();
    ReflectAspectRatio();
    ReflectImage();
}

char* CSlideInfoController::GetText(bool& /*complete*/)
{
    return UStringBuffer::Text("");
}

bool CSlideInfoController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyImageInfoAspectRatio)
    {
        // The ratio decides the picture's rectangle as well as the combo's text.
        ReflectAspectRatio();
        ReflectImage();
        return true;
    }
    if (code == NotifyPersistFileFilePath)
    {
        ReflectImage();
        return true;
    }
    return CObjectController::Respond(code, sender, value1, value2);
}

bool CSlideInfoController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // The sender is compared by the address of its CBroadcaster part, which can differ from the
    // address of the whole combo.
    if (msg == MessageEntryCommitted && mAspectCombo && a == static_cast<CBroadcaster*>(mAspectCombo))
    {
        EnterAspectRatioByEditing();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}
