#pragma once

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Rect.h"
#include "ui/afx/String.h"

class CBitmapWindow;
class CEntryCombo;
class CPersistFile;
class CSlideInfo;

// Shows one slide: its picture letter-boxed into the picture area with the slide's aspect ratio, and the
// aspect ratio in an editable combo.
class MEDIAPANELS_API CSlideInfoController : public CObjectController
{
public:
    CSlideInfoController() = default;
    CSlideInfoController(const CSlideInfoController&) = default;
    CSlideInfoController& operator=(const CSlideInfoController&) = default;
    ~CSlideInfoController() override;

    // The aspect combo's commit; the rest to the listener handling.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    virtual char* GetText(bool& complete);

    // Also listens to the slide's picture file.
    void SetSlideInfo(CSlideInfo* slide);
    CSlideInfo* GetSlideInfo() const { return mSlide; }
    void SetImageFile(CPersistFile* file);
    // The picture window's rectangle in its parent becomes the picture area; the combo starts disabled.
    void SetControls(CBitmapWindow* picture, CEntryCombo* aspect);

    // The picture area, narrowed or lowered to the slide's aspect ratio and centred in it.
    void CalculateImageRect(CRect& rect);
    static CString GetAspectRatioText(double aspectRatio);
    // The four choices' texts to their values; any other text read as a decimal number.
    static double GetAspectRatio(const char* text);

    void PopulateAspectRatioCombo();
    void ReflectAspectRatio();
    void ReflectImage();
    void EnterAspectRatio();
    void EnterAspectRatioByEditing();

protected:
    CSlideInfo* mSlide = nullptr;
    CPersistFile* mImageFile = nullptr;
    CBitmapWindow* mPicture = nullptr;
    CEntryCombo* mAspectCombo = nullptr;
    CRect mPictureArea;

private:
    void EnterAspectRatioText(const CString& text);
};
