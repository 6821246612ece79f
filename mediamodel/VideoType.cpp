#include "mediamodel/VideoType.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CVideoType, CAudioType, PersistTypeVideoType)

CVideoType::CVideoType()
{
    mSplitterType = SplitterTypeAvi;
}

CVideoType::~CVideoType() = default;

int CVideoType::operator=(const CVideoType& other)
{
    CAudioType::operator=(other);
    mVideoOutput = other.mVideoOutput;
    mVideoCodec = other.mVideoCodec;
    return 0;
}

void CVideoType::Clean()
{
    CAudioType::Clean();
    mVideoOutput.Clean();
    mVideoCodec.Clean();
}

void CVideoType::SaveSelf(CPersistStorage& storage) const
{
    CAudioType::SaveSelf(storage);
    mVideoOutput.Save(storage);
    mVideoCodec.Save(storage);
}

void CVideoType::LoadSelf(CPersistStorage& storage)
{
    CAudioType::LoadSelf(storage);
    mVideoOutput.Load(storage);
    mVideoCodec.Load(storage);
}

LONG CVideoType::ValidateSplitterType(LONG splitterType)
{
    return splitterType;
}
