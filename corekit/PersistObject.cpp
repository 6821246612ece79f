#include "corekit/PersistObject.h"

#include "corekit/MetaClassController.h"
#include "corekit/PersistStorage.h"

ULONG CPersistObject::sSerial = 0;
ULONG CPersistObject::sObjectId = 0;

namespace
{
// A loaded id at the top of the range leaves the sequence where it is: moving past it would wrap the
// next id to 0 and hand out ids again that are in use.
constexpr ULONG kTopId = 0xFFFFFFFF;
} // namespace

ULONG CPersistObject::NextObjectId()
{
    return sObjectId++;
}

CPersistObject::CPersistObject() : mSerial(sSerial), mObjectId(NextObjectId()) {}

CPersistObject::CPersistObject(const CPersistObject&)
    : CBroadcaster(), mSerial(sSerial), mObjectId(NextObjectId())
{
}

CPersistObject::~CPersistObject() = default;

int CPersistObject::operator=(const CPersistObject&)
{
    return 0;
}

LONG CPersistObject::GetObjectType() const
{
    return PersistTypeNone;
}

bool CPersistObject::IsInstanceOf(LONG) const
{
    return false;
}

bool CPersistObject::IsList() const
{
    return false;
}

dropType CPersistObject::Accept(CPersistObject*)
{
    return dropNone;
}

void CPersistObject::Clean() {}

CPersistObject* CPersistObject::Clone() const
{
    return new CPersistObject;
}

void CPersistObject::Save(CPersistStorage& storage) const
{
    storage.Save(mSerial);
    storage.Save(mObjectId);
    storage.Save(mVersion);
    SaveSelf(storage);
}

bool CPersistObject::Load(CPersistStorage& storage)
{
    Clean();
    storage.Load(mSerial);
    storage.Load(mObjectId);
    storage.Load(mVersion);
    LoadSelf(storage);
    if (mObjectId >= sObjectId && mObjectId < kTopId)
        sObjectId = mObjectId + 1;
    mVersion = kVersion;
    Notify(NotifyObjectLoaded, 0, 0);
    return storage.IsLoadComplete();
}

void CPersistObject::SaveSelf(CPersistStorage&) const {}

void CPersistObject::LoadSelf(CPersistStorage&) {}

void CPersistObject::SaveComplete(CPersistStorage& storage) const
{
    storage.Save(GetObjectType());
    Save(storage);
}

CPersistObject* CPersistObject::LoadComplete(CPersistStorage& storage)
{
    LONG type = 0;
    storage.Load(type);
    CPersistObject* object = CMetaClassController::CreateOne(type);
    if (!object)
    {
        storage.AbandonLoad();
        return nullptr;
    }
    object->Load(storage);
    return object;
}
