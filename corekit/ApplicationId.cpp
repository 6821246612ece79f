#include "corekit/ApplicationId.h"

StApplicationId* StApplicationId::sId = nullptr;

StApplicationId::StApplicationId(ULONG id) : mId(id)
{
    if (!sId)
        sId = this;
}

StApplicationId::StApplicationId(const StApplicationId& other) : mId(other.mId) {}

StApplicationId& StApplicationId::operator=(const StApplicationId& other)
{
    mId = other.mId;
    return *this;
}

StApplicationId::~StApplicationId()
{
    if (sId == this)
        sId = nullptr;
}

ULONG StApplicationId::Id()
{
    return sId ? sId->mId : 0;
}
