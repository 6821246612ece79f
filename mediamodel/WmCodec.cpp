#include "mediamodel/WmCodec.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"

IMPLEMENT_MODEL_CLASS(CWmCodec, CPersistObject, PersistTypeWmCodec)

CWmCodec::CWmCodec() = default;

CWmCodec::~CWmCodec() = default;

int CWmCodec::operator=(const CWmCodec& other)
{
    CPersistObject::operator=(other);
    mVersion = other.mVersion;
    mProfile = other.mProfile;
    return 0;
}

void CWmCodec::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mVersion);
    storage.Save(static_cast<const char*>(mProfile));
}

void CWmCodec::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mVersion);
    UPersistUtils::Load(storage, mProfile);
}

IMPLEMENT_MODEL_PROPERTY(CWmCodec, Version, USHORT, mVersion, NotifyWmCodecVersion)
IMPLEMENT_MODEL_TEXT_PROPERTY(CWmCodec, Profile, mProfile, NotifyWmCodecProfile)
