#pragma once

// Ties a flat video converter setting to its panel: the input side on the setting's input file (its
// container, size, frame rate and aspect ratio as the user corrects them), the output side on the setting
// itself (container, size, frame rate; the output aspect ratio is kept on the input file).

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CConversionVideoFile;
class CEntryField;
class CVideoConverterSetting;

class MEDIAPANELS_API CVideoConverterController : public CObjectController
{
public:
    static constexpr const char* kAviVideo = "Avi";
    static constexpr const char* kMpegVideo = "Mpeg";
    static constexpr const char* kWmvVideo = "Wmv";
    static constexpr const char* kQuickTimeVideo = "QuickTime";

    CVideoConverterController() = default;
    CVideoConverterController(const CVideoConverterController&) = default;
    CVideoConverterController& operator=(const CVideoConverterController&) = default;
    ~CVideoConverterController() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    using CObjectController::GetText;
    // Empty; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetSetting(CVideoConverterSetting* setting);
    CVideoConverterSetting* GetSetting() const { return mSetting; }
    // The setting's input file; null without a setting.
    CConversionVideoFile* GetVideoFile() const;

    // Any of them may be null.
    void SetSplitterTypeControls(CComboBox* inputCombo, CComboBox* outputCombo);
    void SetSizeControls(CEntryField* inputWidth, CEntryField* inputHeight, CEntryField* outputWidth,
                         CEntryField* outputHeight);
    void SetFrameRateControls(CComboBox* inputCombo, CComboBox* outputCombo);
    void SetAspectRatioControls(CComboBox* inputCombo, CComboBox* outputCombo);

    static char* GetFrameRateText(double frameRate);
    static char* GetAspectRatioText(double aspectRatio);
    // "Avi" 1, "Mpeg" 2, "Wmv" 4, "QuickTime" 6; 0 for any other text.
    static LONG GetSplitterType(const char* text);

    void PopulateSplitterTypeCombos();
    void PopulateFrameRateCombos();
    void PopulateAspectRatioCombos();

    void ReflectInputSplitterType();
    void ReflectOutputSplitterType();
    void ReflectInputWidth();
    void ReflectInputHeight();
    void ReflectInputFrameRate();
    void ReflectInputAspectRatio();
    void ReflectOutputWidth();
    void ReflectOutputHeight();
    void ReflectOutputFrameRate();
    void ReflectOutputAspectRatio();

    void EnterInputSplitterType();
    void EnterOutputSplitterType();
    void EnterInputWidth();
    void EnterInputHeight();
    void EnterInputFrameRate();
    void EnterInputAspectRatio();
    void EnterOutputWidth();
    void EnterOutputHeight();
    void EnterOutputFrameRate();
    void EnterOutputAspectRatio();

protected:
    CVideoConverterSetting* mSetting = nullptr;
    CConversionVideoFile* mVideoFile = nullptr; // the setting's, listened to beside it
    CComboBox* mInputSplitterCombo = nullptr;
    CComboBox* mOutputSplitterCombo = nullptr;
    CEntryField* mInputWidthField = nullptr;
    CEntryField* mInputHeightField = nullptr;
    CEntryField* mOutputWidthField = nullptr;
    CEntryField* mOutputHeightField = nullptr;
    CComboBox* mInputFrameRateCombo = nullptr;
    CComboBox* mOutputFrameRateCombo = nullptr;
    CComboBox* mInputAspectRatioCombo = nullptr;
    CComboBox* mOutputAspectRatioCombo = nullptr;
};
