/*
 * Keeps an audio writer's setting consistent by running corrections in a fixed order: splitter
 * type, audio type, sample rate, channel count, bits per sample, bitrate. A notification enters
 * the chain at the value that changed, and the values after it are fitted to it. Each step calls
 * the next one itself, so the chain reaches its end even when a step changes nothing. The
 * compressor is looked up afresh at each step, because an earlier step may have changed the audio
 * type.
 */
#include "mediapanels/AudioWriterMonitor.h"

#include "mediapanels/AudioChain.h"
#include "mediapanels/ControllerUtils.h"

#include "graphkit/DirectShowSystem.h"
#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/ModelCodes.h"

namespace
{
const char kAcmWrapper[] = "ACM Wrapper";
}

bool CAudioWriterMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyAudioWriterSettingSplitterType:
            SideEffectSplitterTypeChanged();
            return true;
        case NotifyAudioWriterSettingAudioType:
            SideEffectAudioTypeChanged();
            return true;
        case NotifyAudioWriterSettingSampleRate:
            SideEffectSampleRateChanged();
            return true;
        case NotifyAudioWriterSettingChannelCount:
            SideEffectChannelCountChanged();
            return true;
        case NotifyAudioWriterSettingBitsPerSample:
            SideEffectBitsPerSampleChanged();
            return true;
        default:
            return CListener::Respond(code, sender, value1, value2);
    }
}

// Binding corrects nothing by itself; the chain starts with the next notification.
void CAudioWriterMonitor::SetSetting(CAudioWriterSetting* setting)
{
    UControllerUtils::Bind(this, mSetting, setting);
}

// Null means that there is no compressor to fit the values to, and the later steps then leave them
// alone. This is so for splitter type 4, for example.
CAudioCompressor* CAudioWriterMonitor::GetCompressor() const
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mSetting)
        return nullptr;
    switch (mSetting->GetSplitterType())
    {
        case 5:
            return system->FindAudioCompressor(kAcmWrapper);
        case 1:
        case 2:
            return system->FindAudioCompressor(static_cast<EAudioType>(mSetting->GetAudioType()));
        default:
            return nullptr;
    }
}

void CAudioWriterMonitor::SideEffectSplitterTypeChanged()
{
    CorrectAudioType();
}

void CAudioWriterMonitor::CorrectAudioType()
{
    if (!mSetting)
        return;
    LONG type = mSetting->GetAudioType();
    switch (mSetting->GetSplitterType())
    {
        case 1:
            // Without a compressor, type 6 becomes 15, 4 stays 4 and the rest become 2. A type
            // that has a compressor is kept.
            if (!GetCompressor() && type != 2)
                mSetting->SetAudioType(type == 6 ? 15 : type == 4 ? 4 : 2);
            break;
        case 2:
            mSetting->SetAudioType(4);
            break;
        case 4:
            mSetting->SetAudioType(6);
            break;
        case 5:
            mSetting->SetAudioType(2);
            break;
        default:
            break;
    }
    // Called directly, so the rate and what follows are checked even if the type stayed the same.
    SideEffectAudioTypeChanged();
}

void CAudioWriterMonitor::SideEffectAudioTypeChanged()
{
    if (!mSetting)
        return;
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    CAudioCompressor* compressor = GetCompressor();
    const ULONG rate = mSetting->GetSampleRate();
    switch (mSetting->GetSplitterType())
    {
        case 2:
            // With splitter type 2, audio types other than 4 keep their sample rate; type 4 shares
            // the check below.
            if (mSetting->GetAudioType() != 4)
                break;
            [[fallthrough]];
        case 1:
            // A compressor is only found through the system, so system is not null here. A rate
            // that the compressor has is kept.
            if (compressor && !compressor->HasSetting(rate))
                mSetting->SetSampleRate(system->GetHighestSampleRate(compressor));
            break;
        case 4:
            // GetCompressor gives null for this splitter type, so the bitrate is fitted here and
            // not at the end of the chain.
            if (system)
                mSetting->SetAudioBitrate(
                    system->FindClosestBitrate(mSetting->GetAudioBitrate(), false, true));
            break;
        case 5:
            // Falls back to 22050 Hz and not to the compressor's highest rate.
            if (mSetting->GetAudioType() == 2 && compressor && !compressor->HasSetting(rate))
                mSetting->SetSampleRate(22050);
            break;
        default:
            break;
    }
    SideEffectSampleRateChanged();
}

void CAudioWriterMonitor::SideEffectSampleRateChanged()
{
    if (!mSetting)
        return;
    // The channel count is fitted to the sample rate, which must be settled by now.
    if (CAudioCompressor* compressor = GetCompressor())
        mSetting->SetChannelCount(
            audiochain::Channels(*compressor, mSetting->GetSampleRate(), mSetting->GetChannelCount()));
    SideEffectChannelCountChanged();
}

void CAudioWriterMonitor::SideEffectChannelCountChanged()
{
    if (!mSetting)
        return;
    if (CAudioCompressor* compressor = GetCompressor())
        mSetting->SetBitsPerSample(audiochain::Bits(*compressor, mSetting->GetSampleRate(),
                                                    mSetting->GetChannelCount(),
                                                    mSetting->GetBitsPerSample()));
    SideEffectBitsPerSampleChanged();
}

void CAudioWriterMonitor::SideEffectBitsPerSampleChanged()
{
    if (!mSetting)
        return;
    // The bitrate depends on the three values before it, so it comes last and calls no further
    // step.
    if (CAudioCompressor* compressor = GetCompressor())
        mSetting->SetAudioBitrate(
            audiochain::Bitrate(*compressor, mSetting->GetSampleRate(), mSetting->GetChannelCount(),
                                mSetting->GetBitsPerSample(), mSetting->GetAudioBitrate()));
}
