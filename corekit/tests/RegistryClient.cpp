// A small library that defines persistent classes and registers them at its load, as every library of
// the system does. The tests open and close it to see the load and unload order.

#include "corekit/MetaClass.h"
#include "corekit/MetaClassController.h"
#include "corekit/PersistList.h"
#include "corekit/PersistStorage.h"
#include "corekit/StringBuffer.h"

#define CLIENT_API extern "C" __attribute__((visibility("default")))

namespace
{
constexpr LONG kPointType = 0x63707474; // 'cptt'
constexpr LONG kShapeType = 0x63736870; // 'cshp'

class CClientPoint : public CPersistObject
{
public:
    static CPersistObject* Create() { return new CClientPoint; }
    LONG GetObjectType() const override { return kPointType; }
    bool IsInstanceOf(LONG type) const override
    {
        return type == kPointType || CPersistObject::IsInstanceOf(type);
    }
    CPersistObject* Clone() const override
    {
        auto* copy = new CClientPoint;
        copy->mX = mX;
        copy->mY = mY;
        return copy;
    }
    void SaveSelf(CPersistStorage& s) const override
    {
        CPersistObject::SaveSelf(s);
        s.Save(mX);
        s.Save(mY);
    }
    void LoadSelf(CPersistStorage& s) override
    {
        CPersistObject::LoadSelf(s);
        s.Load(mX);
        s.Load(mY);
    }
    LONG mX = 0;
    LONG mY = 0;
};

// A shape: a name and a list of points.
class CClientShape : public CPersistObject
{
public:
    static CPersistObject* Create() { return new CClientShape; }
    LONG GetObjectType() const override { return kShapeType; }
    CPersistObject* Clone() const override
    {
        auto* copy = new CClientShape;
        copy->mPoints = mPoints;
        return copy;
    }
    void Clean() override { mPoints.Clean(); }
    void SaveSelf(CPersistStorage& s) const override
    {
        CPersistObject::SaveSelf(s);
        mPoints.Save(s);
    }
    void LoadSelf(CPersistStorage& s) override
    {
        CPersistObject::LoadSelf(s);
        mPoints.Load(s);
    }
    CPersistList mPoints{true};
};

// The library's process-wide state, built by its load function.
CMetaClass* sPointMeta = nullptr;
CMetaClass* sShapeMeta = nullptr;
bool sFoundRegistryReady = false;

__attribute__((constructor)) void ClientLoad()
{
    sFoundRegistryReady = UStringBuffer::sInitialized && CMetaClassController::mClassList &&
                          CPersistList::sInitialized &&
                          CMetaClassController::GetMetaClass(PersistTypeList) == CPersistList::sMetaClass &&
                          CPersistStorage::sInitialized;
    // Each class is typed before the next metaclass is built.
    sPointMeta = new CMetaClass;
    sPointMeta->SetType(kPointType);
    sPointMeta->SetNewObjectFunc(CClientPoint::Create);
    sShapeMeta = new CMetaClass;
    sShapeMeta->SetType(kShapeType);
    sShapeMeta->SetNewObjectFunc(CClientShape::Create);
}

__attribute__((destructor)) void ClientUnload()
{
    delete sShapeMeta;
    delete sPointMeta;
    sShapeMeta = nullptr;
    sPointMeta = nullptr;
}
} // namespace

CLIENT_API bool ClientFoundRegistryReady()
{
    return sFoundRegistryReady;
}

CLIENT_API LONG ClientPointType()
{
    return kPointType;
}

CLIENT_API LONG ClientShapeType()
{
    return kShapeType;
}

// A shape with n points (i, -i), saved complete; the caller owns nothing of it.
CLIENT_API void ClientSaveShape(CPersistStorage* storage, int n)
{
    CClientShape shape;
    for (int i = 0; i < n; ++i)
    {
        auto* p = new CClientPoint;
        p->mX = i;
        p->mY = -i;
        shape.mPoints.Add(p);
    }
    shape.SaveComplete(*storage);
}

// The sum of x - y over the points of a shape made by the registry.
CLIENT_API LONG ClientShapeSum(CPersistObject* object)
{
    auto* shape = static_cast<CClientShape*>(object);
    LONG sum = 0;
    for (int i = 0; i < shape->mPoints.GetItemCount(); ++i)
    {
        auto* p = static_cast<CClientPoint*>(shape->mPoints.GetAt(i));
        sum += p->mX - p->mY;
    }
    return sum;
}
