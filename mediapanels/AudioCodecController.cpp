#include "mediapanels/AudioCodecController.h"

#include "mediapanels/AudioTexts.h"
#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "graphkit/AudioCompressor.h"
#include "graphkit/DirectShowSystem.h"
#include "mediamodel/AudioCodec.h"
#include "mediamodel/ModelCodes.h"
#include "win32/NumberText.h"

const char* CAudioCodecController::k8khzText = UAudioTexts::kRates[0].text;
const char* CAudioCodecController::k11khzText = UAudioTexts::kRates[1].text;
const char* CAudioCodecController::k12khzText = UAudioTexts::kRates[2].text;
const char* CAudioCodecController::k16khzText = UAudioTexts::kRates[3].text;
const char* CAudioCodecController::k22khzText = UAudioTexts::kRates[4].text;
const char* CAudioCodecController::k24khzText = UAudioTexts::kRates[5].text;
const char* CAudioCodecController::k32khzText = UAudioTexts::kRates[6].text;
const char* CAudioCodecController::k44khzText = UAudioTexts::kRates[7].text;
const char* CAudioCodecController::k48khzText = UAudioTexts::kRates[8].text;
const char* CAudioCodecController::k8bitText = "8 bits - Low";
const char* CAudioCodecController::k16bitText = "16 bits - Normal";
const char* CAudioCodecController::kAcmWrapper = "ACM Wrapper";

namespace
{
// The rates offered, in the order tried; 12000 Hz is shown for a stored value by no one here.
const ULONG kOfferedRates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000};

} // namespace

CAudioCodecController::~CAudioCodecController() = default;

void CAudioCodecController::SetAudioCodec(CAudioCodec* codec)
{
    if (UControllerUtils::Bind(this, mObject, codec))
        Refresh();
}

void CAudioCodecController::SetControls(CComboBox* codec, CComboBox* sampleRate, CComboBox* bits,
                                        CButton* stereo, CButton* mono, CComboBox* bitrate)
{
    mCodecCombo = codec;
    mSampleRateCombo = sampleRate;
    mBitsCombo = bits;
    mStereoButton = stereo;
    mMonoButton = mono;
    mBitrateCombo = bitrate;
}

void CAudioCodecController::SetStatics(CStatic* bitsLabel, CStatic* bitrateLabel)
{
    mBitsLabel = bitsLabel;
    mBitrateLabel = bitrateLabel;
}

CAudioCompressor* CAudioCodecController::GetCompressor()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mObject)
        return nullptr;
    return system->FindAudioCompressor(EAudioType(mObject->GetAudioType()));
}

void CAudioCodecController::PopulateAudioCodecCombo()
{
    if (!mCodecCombo)
        return;
    mCodecCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mObject)
        return;
    for (int i = 0; i < system->GetAudioTypeCount(); ++i)
        mCodecCombo->AddString(system->GetAudioName(i));
}

void CAudioCodecController::PopulateSampleRateCombo()
{
    if (!mSampleRateCombo)
        return;
    mSampleRateCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mObject)
        return;
    CAudioCompressor* reference = system->FindAudioCompressor(kAcmWrapper);
    if (!reference)
        return;
    CAudioCompressor* compressor = GetCompressor();
    for (ULONG rate : kOfferedRates)
    {
        const bool offered = compressor
                                 ? reference->HasCompatibleSetting(rate) && compressor->HasSetting(rate)
                                 : reference->HasSetting(rate);
        if (offered)
            mSampleRateCombo->AddString(UAudioTexts::FindRateText(rate));
    }
}

void CAudioCodecController::PopulateChannelCount()
{
    if (!mObject)
    {
        UControllerUtils::Enable(mStereoButton, false);
        UControllerUtils::Enable(mMonoButton, false);
        return;
    }
    CAudioCompressor* compressor = GetCompressor();
    if (!compressor)
    {
        UControllerUtils::Enable(mStereoButton, true);
        UControllerUtils::Enable(mMonoButton, true);
        return;
    }
    const ULONG rate = mObject->GetSampleRate();
    UControllerUtils::Enable(mStereoButton, compressor->HasSetting(rate, 2));
    UControllerUtils::Enable(mMonoButton, compressor->HasSetting(rate, 1));
}

void CAudioCodecController::PopulateBitsPerSampleCombo()
{
    if (!mBitsCombo)
        return;
    mBitsCombo->ResetContent();
    CAudioCompressor* compressor = GetCompressor();
    if (!compressor)
        return;
    const ULONG rate = mObject->GetSampleRate();
    const unsigned short channels = mObject->GetChannelCount();
    if (compressor->HasSetting(rate, channels, 8))
        mBitsCombo->AddString(k8bitText);
    if (compressor->HasSetting(rate, channels, 16))
        mBitsCombo->AddString(k16bitText);
}

void CAudioCodecController::PopulateBitrateCombo()
{
    if (!mBitrateCombo)
        return;
    mBitrateCombo->ResetContent();
    CAudioCompressor* compressor = GetCompressor();
    if (!compressor)
        return;
    CPointerList settings;
    compressor->CollectSettings(mObject->GetSampleRate(), mObject->GetChannelCount(),
                                mObject->GetBitsPerSample(), settings);
    for (int i = 0; i < settings.GetItemCount(); ++i)
        AddBitrateChoice(static_cast<CAudioCompressorSetting*>(settings.GetAt(i))->GetBitrate());
}

void CAudioCodecController::AddBitrateChoice(ULONG bitrate)
{
    if (!mBitrateCombo)
        return;
    const int index = mBitrateCombo->AddString(GetBitrateText(bitrate));
    if (index >= 0)
        mBitrateCombo->SetItemData(index, bitrate);
}

void CAudioCodecController::ReflectAudioCodec()
{
    if (!mObject)
        return;
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    CString name;
    if (system)
        name = system->GetAudioTypeName(EAudioType(mObject->GetAudioType()));
    UControllerUtils::SelectExact(mCodecCombo, name);
    PopulateSampleRateCombo();
    ReflectSampleRate();
}

void CAudioCodecController::ReflectSampleRate()
{
    if (!mObject)
        return;
    const char* rate = UAudioTexts::FindRateText(mObject->GetSampleRate());
    UControllerUtils::SelectExact(mSampleRateCombo, rate ? rate : "");
    PopulateChannelCount();
    ReflectChannelCount();
}

void CAudioCodecController::ReflectChannelCount()
{
    if (!mObject)
        return;
    const bool stereo = mObject->GetChannelCount() == 2;
    UControllerUtils::SetCheck(mStereoButton, stereo);
    UControllerUtils::SetCheck(mMonoButton, !stereo);
    PopulateBitsPerSampleCombo();
    ReflectBitsPerSample();
}

void CAudioCodecController::ReflectBitsPerSample()
{
    if (!mObject)
        return;
    const bool shown = mBitsCombo && mBitsCombo->GetCount() > 0;
    UControllerUtils::Show(mBitsCombo, shown);
    UControllerUtils::Show(mBitsLabel, shown);
    if (shown)
    {
        const unsigned short bits = mObject->GetBitsPerSample();
        UControllerUtils::SelectExact(mBitsCombo, bits == 8 ? k8bitText : bits == 16 ? k16bitText : "");
    }
    PopulateBitrateCombo();
    ReflectBitrate();
}

void CAudioCodecController::ReflectBitrate()
{
    if (!mObject)
        return;
    const bool shown = mBitrateCombo && mBitrateCombo->GetCount() > 0;
    UControllerUtils::Show(mBitrateCombo, shown);
    UControllerUtils::Show(mBitrateLabel, shown);
    if (shown)
        UControllerUtils::SelectExact(mBitrateCombo, GetBitrateText(mObject->GetBitrate()));
}

void CAudioCodecController::EnterAudioCodec()
{
    if (!mObject || !mCodecCombo)
        return;
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    const CString name = UControllerUtils::GetSelectedText(mCodecCombo);
    if (!system || name.IsEmpty() ||
        !mObject->SetAudioType(system->GetAudioType(static_cast<const char*>(name))))
        ReflectAudioCodec();
}

void CAudioCodecController::EnterSampleRate()
{
    if (!mObject || !mSampleRateCombo)
        return;
    const ULONG rate = UAudioTexts::FindRate(UControllerUtils::GetSelectedText(mSampleRateCombo));
    if (!rate || !mObject->SetSampleRate(rate))
        ReflectSampleRate();
}

void CAudioCodecController::EnterMono()
{
    if (!mObject)
        return;
    mObject->SetChannelCount(1);
    ReflectChannelCount();
}

void CAudioCodecController::EnterStereo()
{
    if (!mObject)
        return;
    mObject->SetChannelCount(2);
    ReflectChannelCount();
}

void CAudioCodecController::EnterBitsPerSample()
{
    if (!mObject || !mBitsCombo)
        return;
    const CString text = UControllerUtils::GetSelectedText(mBitsCombo);
    bool set = false;
    if (text == k8bitText)
        set = mObject->SetBitsPerSample(8);
    else if (text == k16bitText)
        set = mObject->SetBitsPerSample(16);
    if (!set)
        ReflectBitsPerSample();
}

void CAudioCodecController::EnterBitrate()
{
    if (!mObject || !mBitrateCombo)
        return;
    const int index = mBitrateCombo->GetCurSel();
    if (index < 0 || !mObject->SetBitrate(static_cast<ULONG>(mBitrateCombo->GetItemData(index))))
        ReflectBitrate();
}

CString CAudioCodecController::GetBitrateText(ULONG bitrate)
{
    return UNumberText::ToText("%.1f kb/sec", bitrate * 0.001).c_str();
}

CString CAudioCodecController::GetSampleRateText(ULONG rate)
{
    const char* text = rate == 12000 ? nullptr : UAudioTexts::FindRateText(rate);
    return text ? text : "";
}

CString CAudioCodecController::GetChannelText(unsigned short channels)
{
    return channels == 1 ? "Mono" : channels == 2 ? "Stereo" : "";
}

bool CAudioCodecController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyAudioCodecAudioType:
            ReflectAudioCodec();
            return true;
        case NotifyAudioCodecBitrate:
            ReflectBitrate();
            return true;
        case NotifyAudioInfoSampleRate:
            ReflectSampleRate();
            return true;
        case NotifyAudioInfoChannelCount:
            ReflectChannelCount();
            return true;
        case NotifyAudioInfoBitsPerSample:
            ReflectBitsPerSample();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CAudioCodecController::EnableControls(bool enable)
{
    UControllerUtils::Enable(mCodecCombo, enable);
    UControllerUtils::Enable(mSampleRateCombo, enable);
    UControllerUtils::Enable(mBitsCombo, enable);
    UControllerUtils::Enable(mStereoButton, enable);
    UControllerUtils::Enable(mMonoButton, enable);
    UControllerUtils::Enable(mBitrateCombo, enable);
}

void CAudioCodecController::Refresh()
{
    if (!mObject)
    {
        EnableControls(false);
        return;
    }
    EnableControls(true);
    PopulateAudioCodecCombo();
    PopulateSampleRateCombo();
    PopulateChannelCount();
    PopulateBitsPerSampleCombo();
    PopulateBitrateCombo();
    ReflectAudioCodec();
    ReflectSampleRate();
    ReflectChannelCount();
    ReflectBitsPerSample();
    ReflectBitrate();
}

void CAudioCodecController::Enable()
{
    EnableControls(true);
    Refresh();
}

void CAudioCodecController::Disable()
{
    EnableControls(false);
}

char* CAudioCodecController::GetText(bool&)
{
    if (!mObject)
        return UStringBuffer::Text("");
    const CString text =
        GetSampleRateText(mObject->GetSampleRate()) + " " + GetChannelText(mObject->GetChannelCount());
    return UStringBuffer::Text(text);
}
