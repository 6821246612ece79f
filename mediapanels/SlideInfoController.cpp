#include "mediapanels/SlideInfoController.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/SlideInfo.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"
#include "ui/WinUser.h"
#include "uikit/BitmapWindow.h"
#include "uikit/EntryCombo.h"
#include "uikit/WindowsUtils.h"
#include "win32/NumberText.h"

#include <cstring>

namespace
{
struct SAspectChoice
{
    double value;
    const char* text;
};
const SAspectChoice kAspectChoices[] = {
    {4.0 / 3.0, "4 x 3 - TV"},
    {16.0 / 9.0, "16 x 9 - Wide"},
    {2.11, "2.11"},
    {2.35, "2.35"},
};
} // namespace

CSlideInfoController::~CSlideInfoController() = default;

CString CSlideInfoController::GetAspectRatioText(double aspectRatio)
{
    for (const SAspectChoice& choice : kAspectChoices)
        if (choice.value == aspectRatio)
            return choice.text;
    char text[64] = {};
    UNumberText::Format(text, sizeof(text), "%.2f", aspectRatio);
    return text;
}

double CSlideInfoController::GetAspectRatio(const char* text)
{
    for (const SAspectChoice& choice : kAspectChoices)
        if (std::strcmp(choice.text, text) == 0)
            return choice.value;
    return UNumberText::Atof(text);
}

void CSlideInfoController::SetControls(CBitmapWindow* picture, CEntryCombo* aspect)
{
    mPicture = picture;
    if (mPicture)
        UWindowsUtils::GetInParentRect(mPicture, &mPictureArea);
    if (mAspectCombo)
        mAspectCombo->RemoveListener(this);
    mAspectCombo = aspect;
    if (mAspectCombo)
    {
        mAspectCombo->AddListener(this);
        mAspectCombo->EnableWindow(FALSE);
    }
}

void CSlideInfoController::SetSlideInfo(CSlideInfo* slide)
{
    if (slide == mSlide)
        return;
    if (mSlide)
        mSlide->RemoveListener(this);
    mSlide = slide;
    if (mSlide)
        mSlide->AddListener(this);
    SetImageFile(mSlide ? &mSlide->GetImageFile() : nullptr);
    Refresh();
}

void CSlideInfoController::SetImageFile(CPersistFile* file)
{
    if (file == mImageFile)
        return;
    if (mImageFile)
        mImageFile->RemoveListener(this);
    mImageFile = file;
    if (mImageFile)
        mImageFile->AddListener(this);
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
        int w = static_cast<int>(aspect * height + 0.5);
        rect.left = mPictureArea.left + ((width - w) >> 1);
        rect.right = rect.left + w;
    }
    else
    {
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
    for (const SAspectChoice& choice : kAspectChoices)
        mAspectCombo->AddString(choice.text);
}

void CSlideInfoController::ReflectAspectRatio()
{
    if (!mSlide || !mAspectCombo)
        return;
    CString text = GetAspectRatioText(mSlide->GetAspectRatio());
    int index = mAspectCombo->FindStringExact(-1, text);
    mAspectCombo->SetCurSel(index);
    if (index < 0)
        mAspectCombo->SetWindowText(text);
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
    int index = mAspectCombo->GetCurSel();
    if (index < 0)
        return;
    CString text;
    mAspectCombo->GetLBText(index, text);
    EnterAspectRatioText(text);
}

void CSlideInfoController::EnterAspectRatioByEditing()
{
    if (!mSlide || !mAspectCombo)
        return;
    CString text;
    mAspectCombo->GetWindowText(text);
    EnterAspectRatioText(text);
}

void CSlideInfoController::Refresh()
{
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
    if (msg == MessageEntryCommitted && mAspectCombo && a == static_cast<CBroadcaster*>(mAspectCombo))
    {
        EnterAspectRatioByEditing();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}
