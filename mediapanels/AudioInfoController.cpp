/*
 * Copies the sample rate, channel count and resolution of a bound audio stream into four controls.
 * Binding a stream refreshes all three facts; after that, each notification code updates just the
 * fact it names. The controls and the stream may arrive in either order, since the Reflect methods
 * check for what they need, but SetControls itself draws nothing and needs a Refresh after it.
 */
#include "mediapanels/AudioInfoController.h"

#include "mediapanels/AudioTexts.h"
#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/AudioInfo.h"
#include "mediamodel/ModelCodes.h"

// These names depend on the order of kRates: index 0 is 8000 Hz and index 8 is 48000 Hz. A rate
// inserted in the middle of the table would shift the names after it.
const char* CAudioInfoController::k8khzText = UAudioTexts::kRates[0].text;
const char* CAudioInfoController::k11khzText = UAudioTexts::kRates[1].text;
const char* CAudioInfoController::k12khzText = UAudioTexts::kRates[2].text;
const char* CAudioInfoController::k16khzText = UAudioTexts::kRates[3].text;
const char* CAudioInfoController::k22khzText = UAudioTexts::kRates[4].text;
const char* CAudioInfoController::k24khzText = UAudioTexts::kRates[5].text;
const char* CAudioInfoController::k32khzText = UAudioTexts::kRates[6].text;
const char* CAudioInfoController::k44khzText = UAudioTexts::kRates[7].text;
const char* CAudioInfoController::k48khzText = UAudioTexts::kRates[8].text;

CAudioInfoController::~CAudioInfoController() = default;

void CAudioInfoController::SetAudioInfo(CAudioInfo* info)
{
    if (UControllerUtils::Bind(this, mObject, info))
        Refresh();
}

void CAudioInfoController::SetControls(CStatic* sampleRate, CButton* stereo, CButton* mono, CStatic* bits)
{
    mSampleRateText = sampleRate;
    mStereoButton = stereo;
    mMonoButton = mono;
    mBitsText = bits;
}

void CAudioInfoController::ReflectSampleRate()
{
    if (!mObject || !mSampleRateText)
        return;
    // A rate missing from the table gives null, which clears the text instead of leaving the
    // previous rate on show.
    const char* text = UAudioTexts::FindRateText(mObject->GetSampleRate());
    mSampleRateText->SetWindowText(text ? text : "");
}

void CAudioInfoController::ReflectChannelCount()
{
    if (!mObject)
        return;
    // Only a count of 2 is stereo. The button that applies is checked and enabled and the other is
    // unchecked and greyed, so the user has no second choice to click.
    const bool stereo = mObject->GetChannelCount() == 2;
    if (mStereoButton)
    {
        UControllerUtils::SetCheck(mStereoButton, stereo);
        mStereoButton->EnableWindow(stereo);
    }
    if (mMonoButton)
    {
        UControllerUtils::SetCheck(mMonoButton, !stereo);
        mMonoButton->EnableWindow(!stereo);
    }
}

void CAudioInfoController::ReflectBitsPerSample()
{
    if (mObject && mBitsText)
        mBitsText->SetWindowText(mObject->GetBitsPerSample() == 8 ? "8" : "16");
}

bool CAudioInfoController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyAudioInfoSampleRate:
            ReflectSampleRate();
            return true;
        case NotifyAudioInfoChannelCount:
            ReflectChannelCount();
            return true;
        case NotifyAudioInfoBitsPerSample:
            ReflectBitsPerSample();
            return true;
        // Codes that are not about these three facts go on to the base class.
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CAudioInfoController::Refresh()
{
    ReflectSampleRate();
    ReflectChannelCount();
    ReflectBitsPerSample();
}

// The flag is left as the caller set it.
char* CAudioInfoController::GetText(bool&)
{
    return UStringBuffer::Text("");
}
