#include "mediamodel/VideoCodec.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CVideoCodec, CPersistObject, PersistTypeVideoCodec)

CVideoCodec::CVideoCodec() = default;

CVideoCodec::~CVideoCodec() = default;

int CVideoCodec::operator=(const CVideoCodec& other)
{
    CPersistObject::operator=(other);
    mVideoType = other.mVideoType;
    mQuality = other.mQuality;
    mAsIs = other.mAsIs;
    return 0;
}

void CVideoCodec::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mVideoType);
    storage.Save(mQuality);
    storage.Save(mAsIs);
}

void CVideoCodec::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mVideoType);
    storage.Load(mQuality);
    storage.Load(mAsIs);
}

IMPLEMENT_MODEL_PROPERTY(CVideoCodec, VideoType, LONG, mVideoType, NotifyVideoCodecVideoType)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoCodec, Quality)
IMPLEMENT_MODEL_SETTER(CVideoCodec, Quality, unsigned char, mQuality, NotifyVideoCodecQuality)
IMPLEMENT_MODEL_PROPERTY(CVideoCodec, AsIs, bool, mAsIs, NotifyVideoCodecAsIs)

unsigned char CVideoCodec::ValidateQuality(unsigned char quality)
{
    return quality > 100 ? 100 : quality;
}
