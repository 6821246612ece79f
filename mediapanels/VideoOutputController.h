#pragma once

// Ties the output video of a job to its panel: keep the input's size or write one of its own, keep its
// frame rate or choose or type one, the aspect ratio, how the picture is scaled to it, and timecode
// regulation. The size and frame-rate controls hide while the input's are kept.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CEntryCombo;
class CEntryField;
class CVideoOutput;

class MEDIAPANELS_API CVideoOutputController : public CObjectController
{
public:
    static constexpr const char* kScaleToFitText = "Scale to Fit";
    static constexpr const char* kLetterBoxText = "Letter Box";
    static constexpr const char* kPanScanText = "Pan and Scan";

    CVideoOutputController() = default;
    CVideoOutputController(const CVideoOutputController&) = default;
    CVideoOutputController& operator=(const CVideoOutputController&) = default;
    ~CVideoOutputController() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // "width x height" while the size is not kept, else empty; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetVideoOutput(CVideoOutput* videoOutput);
    CVideoOutput* GetVideoOutput() const { return mVideoOutput; }
    // Any of them may be null.
    void SetControls(CButton* keepSizeCheck, CEntryField* widthField, CEntryField* heightField,
                     CButton* keepFrameRateCheck, CEntryCombo* frameRateCombo, CEntryCombo* aspectRatioCombo,
                     CComboBox* scalingCombo, CButton* regulateTimecodeCheck);
    void SetStatics(CStatic* widthLabel, CStatic* heightLabel, CStatic* frameRateLabel);

    static char* GetFrameRateText(double frameRate);
    static char* GetAspectRatioText(double aspectRatio);

    void PopulateFrameRateCombo();
    void PopulateAspectRatioCombo();
    void PopulateScalingCombo();
    void ReflectKeepSize();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectKeepFrameRate();
    void ReflectFrameRate();
    void ReflectAspectRatio();
    void ReflectScaling();
    void ReflectRegulateTimecode();
    void EnterKeepSize();
    void EnterWidth();
    void EnterHeight();
    void EnterKeepFrameRate();
    void EnterFrameRate();
    void EnterFrameRateByEditing();
    void EnterAspectRatio();
    void EnterAspectRatioByEditing();
    void EnterScaling();
    void EnterScalingByEditing();
    void EnterRegulateTimecode();

protected:
    void SetFrameRate(const char* text);
    void SetAspectRatio(const char* text);
    void SetScaling(const char* text);

    CVideoOutput* mVideoOutput = nullptr;
    CButton* mKeepSizeCheck = nullptr;
    CEntryField* mWidthField = nullptr;
    CEntryField* mHeightField = nullptr;
    CButton* mKeepFrameRateCheck = nullptr;
    CEntryCombo* mFrameRateCombo = nullptr;
    CEntryCombo* mAspectRatioCombo = nullptr;
    CComboBox* mScalingCombo = nullptr;
    CButton* mRegulateTimecodeCheck = nullptr;
    CStatic* mWidthLabel = nullptr;
    CStatic* mHeightLabel = nullptr;
    CStatic* mFrameRateLabel = nullptr;
};
