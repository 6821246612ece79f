#include "mediamodel/MediaInfo.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CMediaInfo, CPersistObject, PersistTypeMediaInfo)

CMediaInfo::CMediaInfo() = default;

CMediaInfo::~CMediaInfo() = default;

int CMediaInfo::operator=(const CMediaInfo& other)
{
    CPersistObject::operator=(other);
    mSplitterType = other.mSplitterType;
    return 0;
}

void CMediaInfo::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mSplitterType);
}

void CMediaInfo::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mSplitterType);
}

IMPLEMENT_MODEL_PROPERTY(CMediaInfo, SplitterType, LONG, mSplitterType, NotifyMediaInfoSplitterType)
