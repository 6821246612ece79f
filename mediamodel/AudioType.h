#pragma once

// The audio side of an output type: the container (WAV at first), the audio codec and the Windows Media
// profile.

#include "mediamodel/AudioCodec.h"
#include "mediamodel/MediaInfo.h"
#include "mediamodel/WmCodec.h"

class MEDIAMODEL_API CAudioType : public CMediaInfo
{
    DECLARE_MODEL_CLASS(CAudioType)

public:
    CAudioType();
    CAudioType(const CAudioType& other) = default;
    ~CAudioType() override;
    int operator=(const CAudioType& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CAudioCodec& GetAudioCodec() { return mAudioCodec; }
    const CAudioCodec& GetAudioCodec() const { return mAudioCodec; }
    CWmCodec& GetWmCodec() { return mWmCodec; }
    const CWmCodec& GetWmCodec() const { return mWmCodec; }

protected:
    CAudioCodec mAudioCodec;
    CWmCodec mWmCodec;
};
