#pragma once

// The video compressor.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CVideoCodec : public CPersistObject
{
    DECLARE_MODEL_CLASS(CVideoCodec)

public:
    // Motion JPEG at quality 75.
    CVideoCodec();
    CVideoCodec(const CVideoCodec& other) = default;
    ~CVideoCodec() override;
    int operator=(const CVideoCodec& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // An EVideoType.
    MODEL_PROPERTY(VideoType, LONG, mVideoType)
    // Percent; above 100 becomes 100.
    MODEL_PROPERTY(Quality, unsigned char, mQuality)
    // Copy the input's video stream unchanged.
    MODEL_PROPERTY(AsIs, bool, mAsIs)

protected:
    LONG mVideoType = 9;
    unsigned char mQuality = 75;
    bool mAsIs = false;
};
