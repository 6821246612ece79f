/*
 * Shows and edits one video codec through a combo, a quality slider and two buttons that open
 * dialogs for the chosen encoder. Values go from the codec to the controls in the Reflect methods
 * and back in the Enter methods, which show the codec's value again if it refuses the new one. The
 * codec type is passed between combo and codec as a name, because a list position does not tell
 * the type. Names and types come from the shared CDirectShowSystem::sSystem, which can be null and
 * is checked before use.
 */
#include "mediapanels/VideoCodecController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "graphkit/DirectShowSystem.h"
#include "graphkit/EncoderFilter.h"
#include "graphkit/FilterUtils.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoCodec.h"

bool CVideoCodecController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyVideoCodecVideoType:
            ReflectVideoCodec();
            return true;
        case NotifyVideoCodecQuality:
            ReflectQuality();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CVideoCodecController::Refresh()
{
    PopulateVideoCodecCombo();
    ReflectVideoCodec();
    ReflectQuality();
}

void CVideoCodecController::Enable()
{
    // A braced list in a range-based for needs elements of one type, hence the casts to the common
    // base.
    for (CWnd* control : {static_cast<CWnd*>(mCodecCombo), static_cast<CWnd*>(mAboutButton),
                          static_cast<CWnd*>(mSettingsButton), static_cast<CWnd*>(mQualitySlider)})
        UControllerUtils::Enable(control, true);
    Refresh();
}

void CVideoCodecController::Disable()
{
    for (CWnd* control : {static_cast<CWnd*>(mCodecCombo), static_cast<CWnd*>(mAboutButton),
                          static_cast<CWnd*>(mSettingsButton), static_cast<CWnd*>(mQualitySlider)})
        UControllerUtils::Enable(control, false);
}

char* CVideoCodecController::GetText(bool&)
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!mVideoCodec || !system)
        return UStringBuffer::Text("");
    return UStringBuffer::Text(
        system->GetVideoTypeName(static_cast<EVideoType>(mVideoCodec->GetVideoType())));
}

void CVideoCodecController::SetVideoCodec(CVideoCodec* codec)
{
    if (UControllerUtils::Bind(this, mVideoCodec, codec))
        Refresh();
}

void CVideoCodecController::SetControls(CComboBox* codecCombo, CButton* aboutButton, CButton* settingsButton,
                                        CSliderCtrl* qualitySlider)
{
    mCodecCombo = codecCombo;
    mAboutButton = aboutButton;
    mSettingsButton = settingsButton;
    mQualitySlider = qualitySlider;
    // EnterQuality narrows the position to unsigned char, and a range ending at 100 fits that
    // type.
    if (mQualitySlider)
        mQualitySlider->SetRange(0, 100);
}

void CVideoCodecController::PopulateVideoCodecCombo()
{
    if (!mCodecCombo)
        return;
    // Emptied before the checks below, so that no former entries remain when there is no codec or
    // no system.
    mCodecCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mVideoCodec)
        return;
    // Only the encoders that can be made on this machine.
    for (int i = 0; i < system->GetVideoTypeCount(); ++i)
    {
        CVideoEncoderFilter* encoder = UFilterUtils::CreateVideoEncoder(nullptr, system->GetVideoType(i), 0);
        if (!encoder)
            continue;
        // Create is the trial. Release is paired with a successful Create, while the delete is due
        // either way. A skipped encoder moves the later ones up: if type index 1 of 0, 1 and 2
        // fails, index 2 ends up as item 1.
        if (encoder->Create())
        {
            mCodecCombo->AddString(system->GetVideoName(i));
            encoder->Release();
        }
        delete encoder;
    }
}

void CVideoCodecController::ReflectVideoCodec()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!mVideoCodec || !system)
        return;
    auto type = static_cast<EVideoType>(mVideoCodec->GetVideoType());
    // The item is found by its text, so GetVideoTypeName has to give the text that GetVideoName
    // gave when the list was filled.
    UControllerUtils::SelectExact(mCodecCombo, system->GetVideoTypeName(type));
    UControllerUtils::Show(mAboutButton, UFilterUtils::HasAboutDialog(type));
    UControllerUtils::Show(mSettingsButton, UFilterUtils::HasSettingDialog(type));
}

void CVideoCodecController::ReflectQuality()
{
    if (mVideoCodec && mQualitySlider)
        mQualitySlider->SetPos(mVideoCodec->GetQuality());
}

void CVideoCodecController::EnterVideoCodec()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!mVideoCodec || !system || !mCodecCombo)
        return;
    CString name = UControllerUtils::GetSelectedText(mCodecCombo);
    if (!mVideoCodec->SetVideoType(system->GetVideoType(name)))
        ReflectVideoCodec();
}

void CVideoCodecController::EnterQuality()
{
    if (!mVideoCodec || !mQualitySlider)
        return;
    if (!mVideoCodec->SetQuality(static_cast<unsigned char>(mQualitySlider->GetPos())))
        ReflectQuality();
}

void CVideoCodecController::ShowAboutDialog()
{
    // The type comes from the codec and not from the combo, so the dialog matches what the codec
    // holds now.
    if (mVideoCodec)
        UFilterUtils::PromptVideoAbout(static_cast<EVideoType>(mVideoCodec->GetVideoType()));
}

void CVideoCodecController::ShowSettingsDialog()
{
    if (mVideoCodec)
        UFilterUtils::PromptVideoSetting(static_cast<EVideoType>(mVideoCodec->GetVideoType()));
}
