#pragma once

// Shows the facts of an input video (size and frame rate in statics) and lets the user correct its aspect
// ratio, chosen from the list or typed.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CEntryCombo;
class CVideoInfo;

class MEDIAPANELS_API CVideoInfoController : public CObjectController
{
public:
    CVideoInfoController() = default;
    CVideoInfoController(const CVideoInfoController&) = default;
    CVideoInfoController& operator=(const CVideoInfoController&) = default;
    ~CVideoInfoController() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // Empty; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetVideoInfo(CVideoInfo* videoInfo);
    CVideoInfo* GetVideoInfo() const { return mVideoInfo; }
    // Any of them may be null (the aspect-ratio panel has only the combo).
    void SetControls(CStatic* widthStatic, CStatic* heightStatic, CStatic* frameRateStatic,
                     CEntryCombo* aspectRatioCombo);

    static char* GetFrameRateText(double frameRate);
    static char* GetAspectRatioText(double aspectRatio);

    void PopulateAspectRatioCombo();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectFrameRate();
    void ReflectAspectRatio();
    // A list entry was chosen; the combo committed typed text.
    void EnterAspectRatio();
    void EnterAspectRatioByEditing();
    // Back to the aspect ratio probed from the file.
    void ResetAspectRatio();

protected:
    void SetAspectRatio(const char* text);

    CVideoInfo* mVideoInfo = nullptr;
    CStatic* mWidthStatic = nullptr;
    CStatic* mHeightStatic = nullptr;
    CStatic* mFrameRateStatic = nullptr;
    CEntryCombo* mAspectRatioCombo = nullptr;
};
