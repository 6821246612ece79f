#pragma once

#include "corekit/Area.h"
#include "corekit/Export.h"

// One detected motion rectangle, in input-frame pixels, with the time of its frame.
class COREKIT_API CMotionRecord : public CArea
{
public:
    void SetTime(double time) { mTime = time; }
    double GetTime() const { return mTime; }

private:
    double mTime = 0.0;
};
