#pragma once

// An output type with a video side: the container (AVI at first), the audio codec, the Windows Media
// profile, the output picture and the video codec.

#include "mediamodel/AudioType.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/VideoOutput.h"

class MEDIAMODEL_API CVideoType : public CAudioType
{
    DECLARE_MODEL_CLASS(CVideoType)

public:
    CVideoType();
    CVideoType(const CVideoType& other) = default;
    ~CVideoType() override;
    int operator=(const CVideoType& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    LONG ValidateSplitterType(LONG splitterType) override;

    CVideoOutput& GetVideoOutput() { return mVideoOutput; }
    const CVideoOutput& GetVideoOutput() const { return mVideoOutput; }
    CVideoCodec& GetVideoCodec() { return mVideoCodec; }
    const CVideoCodec& GetVideoCodec() const { return mVideoCodec; }

protected:
    CVideoOutput mVideoOutput;
    CVideoCodec mVideoCodec;
};
