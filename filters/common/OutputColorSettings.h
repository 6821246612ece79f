#pragma once

// The output colour a video pin or a converter must deliver (0: the best the downstream takes). Answered
// by the colour converter and the QuickTime video pin.

#include "corekit/ColorFormat.h"

#include "com/Unknown.h"

// {9E179C22-314E-4C97-B0B2-EADA54AE93E7}
DEFINE_GUID(IID_IOutputColorSettings, 0x9E179C22, 0x314E, 0x4C97, 0xB0, 0xB2, 0xEA, 0xDA, 0x54, 0xAE, 0x93,
            0xE7);

struct IOutputColorSettings : public IUnknown
{
    STDMETHOD(SetOutputColor)(EColorFormat color) PURE;
    STDMETHOD(GetOutputColor)(EColorFormat* color) PURE;
};

DECLARE_INTERFACE_ID(IOutputColorSettings, IID_IOutputColorSettings);
