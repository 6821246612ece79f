#include "mediamodel/AudioWriterMonitor2.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelMonitor.h"

bool CAudioWriterMonitor2::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone)
    {
        UModelMonitor::Forget(mOutputType, a);
        UModelMonitor::Forget(mAudioCodec, a);
    }
    return CListener::ListenToMessage(msg, a, b);
}

bool CAudioWriterMonitor2::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyMediaInfoSplitterType && sender != nullptr && sender == mOutputType)
    {
        UpdateAudioType();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

void CAudioWriterMonitor2::SetVideoType(CVideoType* outputType)
{
    UModelMonitor::Watch(*this, mOutputType, outputType);
    SetAudioCodec(outputType != nullptr ? &outputType->GetAudioCodec() : nullptr);
    Update();
}

void CAudioWriterMonitor2::SetAudioCodec(CAudioCodec* codec)
{
    UModelMonitor::Watch(*this, mAudioCodec, codec);
}

void CAudioWriterMonitor2::Update()
{
    UpdateAudioType();
}

void CAudioWriterMonitor2::UpdateAudioType()
{
    if (mOutputType == nullptr || mAudioCodec == nullptr)
        return;
    switch (mOutputType->GetSplitterType())
    {
        case SplitterTypeAvi:
            if (mAudioCodec->GetAudioType() == AudioTypeOggVorbis)
                mAudioCodec->SetAudioType(AudioTypeMp3);
            break;
        case SplitterTypeMpeg1:
            mAudioCodec->SetAudioType(AudioTypeMp3);
            break;
        case SplitterTypeWindowsMedia:
            mAudioCodec->SetAudioType(AudioTypeWindowsMediaV2);
            break;
        case SplitterTypeWav:
            mAudioCodec->SetAudioType(AudioTypePcm);
            break;
        case SplitterTypeOgg:
            mAudioCodec->SetAudioType(AudioTypeOggVorbis);
            break;
        default:
            break;
    }
}
