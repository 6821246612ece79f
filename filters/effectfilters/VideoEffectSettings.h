#pragma once

// The video effect filter's settings: the effect by its code. Callers use the methods by position.

#include "com/Unknown.h"

// {2E800178-5544-480C-AF29-5E4A51A14A2B}
DEFINE_GUID(IID_IVideoEffectSettings, 0x2E800178, 0x5544, 0x480C, 0xAF, 0x29, 0x5E, 0x4A, 0x51, 0xA1, 0x4A,
            0x2B);

struct IVideoEffectSettings : public IUnknown
{
    // 0 none, 100 grey scale, 101 sepia, 201 sculpture, 200 line art.
    STDMETHOD(SetVideoEffect)(int effect) PURE;
    STDMETHOD(GetVideoEffect)(int* effect) PURE;
    // Accepted and ignored.
    STDMETHOD(SetSensitivity)(unsigned char sensitivity) PURE;
    // Always 5.
    STDMETHOD(GetSensitivity)(unsigned char* sensitivity) PURE;
};

DECLARE_INTERFACE_ID(IVideoEffectSettings, IID_IVideoEffectSettings);
