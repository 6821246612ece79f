#pragma once

// The pulse regulator's settings: the output frame rate and whether frames are put on its grid.
// One interface under two identifiers (the first for the graph runtime, the second for the property
// page); callers use the methods by position.

#include "com/Unknown.h"

// {1256E0B1-6CE1-4AA1-92E2-484BDD1EB37D}
DEFINE_GUID(IID_IPulseRegulator, 0x1256E0B1, 0x6CE1, 0x4AA1, 0x92, 0xE2, 0x48, 0x4B, 0xDD, 0x1E, 0xB3, 0x7D);
// {321AB6F7-6D43-4ECD-B3BF-BC498788510E}
DEFINE_GUID(IID_IPulseRegulator2, 0x321AB6F7, 0x6D43, 0x4ECD, 0xB3, 0xBF, 0xBC, 0x49, 0x87, 0x88, 0x51, 0x0E);

struct IPulseRegulator : public IUnknown
{
    // Frames per second; 0 takes the input's rate.
    STDMETHOD(SetFrameRate)(double rate) PURE;
    STDMETHOD(GetFrameRate)(double* rate) PURE;
    // A fixed grid of frames (true), or frames re-timed to end where the next begins (false).
    STDMETHOD(SetRegulate)(bool regulate) PURE;
};

DECLARE_INTERFACE_ID(IPulseRegulator, IID_IPulseRegulator);
