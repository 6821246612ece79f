#include "corekit/MetaClass.h"

#include "corekit/MetaClassController.h"

CMetaClass::CMetaClass()
{
    CMetaClassController::AddMetaClass(this);
}

CMetaClass::CMetaClass(const CMetaClass& other) : mType(other.mType), mFactory(other.mFactory) {}

CMetaClass::~CMetaClass()
{
    CMetaClassController::RemoveMetaClass(this);
}

CMetaClass& CMetaClass::operator=(const CMetaClass& other)
{
    mType = other.mType;
    mFactory = other.mFactory;
    return *this;
}

CPersistObject* CMetaClass::CreateOne() const
{
    return mFactory ? mFactory() : nullptr;
}
