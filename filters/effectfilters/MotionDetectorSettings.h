#pragma once

// The motion detector's settings: how sensitive it is, how long a motion is remembered, and the area where
// the picture moved lately. Callers use the methods by position.

#include "com/Unknown.h"
#include "win32/Types.h"

// {A8AE8115-E52B-4550-9E28-DF973A2B7E07}
DEFINE_GUID(IID_IMotionDetectorSettings, 0xA8AE8115, 0xE52B, 0x4550, 0x9E, 0x28, 0xDF, 0x97, 0x3A, 0x2B, 0x7E,
            0x07);

struct IMotionDetectorSettings : public IUnknown
{
    STDMETHOD(SetSensitivity)(unsigned char sensitivity) PURE;
    // Seconds; 0.1 and below are ignored.
    STDMETHOD(SetMotionDuration)(double seconds) PURE;
    STDMETHOD(GetSensitivity)(unsigned char* sensitivity) PURE;
    STDMETHOD(GetMotionDuration)(double* seconds) PURE;
    // Always 0.
    STDMETHOD(GetReserved)(short* reserved) PURE;
    // The union of the motions remembered, edges inclusive; all 0 while there is none.
    STDMETHOD(GetMotionArea)(WORD* left, WORD* right, WORD* top, WORD* bottom) PURE;
};

DECLARE_INTERFACE_ID(IMotionDetectorSettings, IID_IMotionDetectorSettings);
