#include "mediapanels/AudioCodecMonitor.h"

#include "mediapanels/AudioChain.h"
#include "mediapanels/ControllerUtils.h"

#include "graphkit/DirectShowSystem.h"
#include "mediamodel/AudioCodec.h"
#include "mediamodel/ModelCodes.h"

bool CAudioCodecMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyAudioCodecAudioType:
            SideEffectAudioTypeChanged();
            return true;
        case NotifyAudioInfoSampleRate:
            SideEffectSampleRateChanged();
            return true;
        case NotifyAudioInfoChannelCount:
            SideEffectChannelCountChanged();
            return true;
        case NotifyAudioInfoBitsPerSample:
            SideEffectBitsPerSampleChanged();
            return true;
        default:
            return CListener::Respond(code, sender, value1, value2);
    }
}

void CAudioCodecMonitor::SetAudioCodec(CAudioCodec* codec)
{
    if (UControllerUtils::Bind(this, mAudioCodec, codec))
        SideEffectAudioTypeChanged();
}

CAudioCompressor* CAudioCodecMonitor::GetCompressor() const
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mAudioCodec)
        return nullptr;
    return system->FindAudioCompressor(static_cast<EAudioType>(mAudioCodec->GetAudioType()));
}

void CAudioCodecMonitor::SideEffectAudioTypeChanged()
{
    if (!mAudioCodec)
        return;
    CAudioCompressor* compressor = GetCompressor();
    if (compressor && !compressor->HasSetting(mAudioCodec->GetSampleRate()))
        mAudioCodec->SetSampleRate(CDirectShowSystem::sSystem->GetHighestSampleRate(compressor));
    SideEffectSampleRateChanged();
}

void CAudioCodecMonitor::SideEffectSampleRateChanged()
{
    if (!mAudioCodec)
        return;
    if (CAudioCompressor* compressor = GetCompressor())
        mAudioCodec->SetChannelCount(
            audiochain::Channels(*compressor, mAudioCodec->GetSampleRate(), mAudioCodec->GetChannelCount()));
    SideEffectChannelCountChanged();
}

void CAudioCodecMonitor::SideEffectChannelCountChanged()
{
    if (!mAudioCodec)
        return;
    if (CAudioCompressor* compressor = GetCompressor())
        mAudioCodec->SetBitsPerSample(audiochain::Bits(*compressor, mAudioCodec->GetSampleRate(),
                                                       mAudioCodec->GetChannelCount(),
                                                       mAudioCodec->GetBitsPerSample()));
    SideEffectBitsPerSampleChanged();
}

void CAudioCodecMonitor::SideEffectBitsPerSampleChanged()
{
    if (!mAudioCodec)
        return;
    if (CAudioCompressor* compressor = GetCompressor())
        mAudioCodec->SetBitrate(
            audiochain::Bitrate(*compressor, mAudioCodec->GetSampleRate(), mAudioCodec->GetChannelCount(),
                                mAudioCodec->GetBitsPerSample(), mAudioCodec->GetBitrate()));
}
