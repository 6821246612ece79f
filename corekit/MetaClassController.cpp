#include "corekit/MetaClassController.h"

#include "corekit/MetaClass.h"
#include "corekit/PointerList.h"

CPointerList* CMetaClassController::mClassList = nullptr;

void CMetaClassController::Initialize()
{
    if (!mClassList)
        mClassList = new CPointerList;
}

void CMetaClassController::Terminate()
{
    delete mClassList;
    mClassList = nullptr;
}

void CMetaClassController::AddMetaClass(CMetaClass* metaClass)
{
    if (!metaClass)
        return;
    Initialize();
    if (GetMetaClass(metaClass->GetType()))
        return;
    mClassList->Add(metaClass);
}

void CMetaClassController::RemoveMetaClass(CMetaClass* metaClass)
{
    if (mClassList)
        mClassList->Remove(metaClass);
}

CMetaClass* CMetaClassController::GetMetaClass(LONG type)
{
    if (!mClassList)
        return nullptr;
    for (int i = 0; i < mClassList->GetItemCount(); ++i)
    {
        auto* entry = static_cast<CMetaClass*>(mClassList->GetAt(i));
        if (entry->GetType() == type)
            return entry;
    }
    return nullptr;
}

CPersistObject* CMetaClassController::CreateOne(LONG type)
{
    CMetaClass* entry = GetMetaClass(type);
    return entry ? entry->CreateOne() : nullptr;
}
