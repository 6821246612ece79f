#pragma once

// Encoded packets delivered downstream as samples, one packet a sample, timed from the packets' own times.
// Internal to the library.

#include "dshow/base/BasePin.h"
#include "dshow/writers/Encoders.h"

extern "C"
{
#include <libavutil/rational.h>
}

class UPacketOutput
{
public:
    // Times: origin + the packet's time in the time base; a packet without a duration lasts
    // defaultDuration. The first failure of a delivery ends it.
    static HRESULT Deliver(CBaseOutputPin* pin, CPacketList& packets, AVRational timeBase,
                           REFERENCE_TIME defaultDuration, REFERENCE_TIME origin = 0);
};
