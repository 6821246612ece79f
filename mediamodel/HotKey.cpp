#include "mediamodel/HotKey.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CHotKey, CPersistObject, PersistTypeHotKey)

CHotKey::CHotKey() = default;

CHotKey::~CHotKey() = default;

int CHotKey::operator=(const CHotKey& other)
{
    CPersistObject::operator=(other);
    mCtl = other.mCtl;
    mAlt = other.mAlt;
    mShift = other.mShift;
    mKeyCode = other.mKeyCode;
    return 0;
}

void CHotKey::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mCtl);
    storage.Save(mAlt);
    storage.Save(mShift);
    storage.Save(mKeyCode);
}

void CHotKey::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mCtl);
    storage.Load(mAlt);
    storage.Load(mShift);
    storage.Load(mKeyCode);
}

IMPLEMENT_MODEL_PROPERTY(CHotKey, Ctl, bool, mCtl, NotifyHotKeyCtl)
IMPLEMENT_MODEL_PROPERTY(CHotKey, Alt, bool, mAlt, NotifyHotKeyAlt)
IMPLEMENT_MODEL_PROPERTY(CHotKey, Shift, bool, mShift, NotifyHotKeyShift)
IMPLEMENT_MODEL_PROPERTY(CHotKey, KeyCode, unsigned char, mKeyCode, NotifyHotKeyKeyCode)
