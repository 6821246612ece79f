#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// Which product of the engine is running. The first instance created in a process is the process-wide
// one until it is destroyed; later instances never replace it.
class COREKIT_API StApplicationId
{
public:
    explicit StApplicationId(ULONG id = 0);
    // A copy takes the id only and never becomes the process-wide instance.
    StApplicationId(const StApplicationId& other);
    StApplicationId& operator=(const StApplicationId& other);
    virtual ~StApplicationId();

    void SetId(ULONG id) { mId = id; }
    ULONG GetId() const { return mId; }

    // The process-wide instance's id, 0 when there is none.
    static ULONG Id();

    static StApplicationId* sId;

private:
    ULONG mId;
};
