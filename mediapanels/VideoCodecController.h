#pragma once

// Ties a video codec to its panel's controls: the codec combo lists the encoders this machine can make,
// the About and Settings buttons show only when the chosen encoder has such a dialog, and the slider is
// the quality.

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"
#include "ui/afx/Controls.h"

class CVideoCodec;

class MEDIAPANELS_API CVideoCodecController : public CObjectController
{
public:
    CVideoCodecController() = default;
    CVideoCodecController(const CVideoCodecController&) = default;
    CVideoCodecController& operator=(const CVideoCodecController&) = default;
    ~CVideoCodecController() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // The codec type's name; ok is left as it is.
    virtual char* GetText(bool& ok);

    void SetVideoCodec(CVideoCodec* codec);
    CVideoCodec* GetVideoCodec() const { return mVideoCodec; }
    // The slider's range becomes 0 to 100.
    void SetControls(CComboBox* codecCombo, CButton* aboutButton, CButton* settingsButton,
                     CSliderCtrl* qualitySlider);

    void PopulateVideoCodecCombo();
    void ReflectVideoCodec();
    void ReflectQuality();
    void EnterVideoCodec();
    void EnterQuality();
    void ShowAboutDialog();
    void ShowSettingsDialog();

protected:
    CVideoCodec* mVideoCodec = nullptr;
    CComboBox* mCodecCombo = nullptr;
    CButton* mAboutButton = nullptr;
    CButton* mSettingsButton = nullptr;
    CSliderCtrl* mQualitySlider = nullptr;
};
