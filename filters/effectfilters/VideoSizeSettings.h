#pragma once

// The colour converter's size and aspect settings: the output size (or the input's), the two aspect ratios
// (or the stream's and the input's) and the scaling mode. Callers use the methods by position.

#include "corekit/VideoScaling.h"

#include "com/Unknown.h"
#include "win32/Types.h"

// {45393B69-0850-42B8-A4F1-2CCF36A67E78}
DEFINE_GUID(IID_IVideoSizeSettings, 0x45393B69, 0x0850, 0x42B8, 0xA4, 0xF1, 0x2C, 0xCF, 0x36, 0xA6, 0x7E,
            0x78);

struct IVideoSizeSettings : public IUnknown
{
    // The output size follows the input stream's; switched on, the connected input is read again.
    STDMETHOD(SetAutoSize)(bool autoSize) PURE;
    // Ignored while the size is automatic.
    STDMETHOD(SetWidth)(WORD width) PURE;
    STDMETHOD(SetHeight)(WORD height) PURE;
    // The input aspect ratio is the stream's; switched on, the connected input is read again.
    STDMETHOD(SetUseStreamAspectRatio)(bool use) PURE;
    // The output aspect ratio is the input's; switched on, the connected input is read again.
    STDMETHOD(SetUseInputAspectRatio)(bool use) PURE;
    // Ignored while the stream's aspect ratio is used.
    STDMETHOD(SetInputAspectRatio)(double aspectRatio) PURE;
    // Ignored while the input aspect ratio is used.
    STDMETHOD(SetOutputAspectRatio)(double aspectRatio) PURE;
    STDMETHOD(SetVideoScaling)(TVideoScaling scaling) PURE;
    STDMETHOD(GetAutoSize)(bool* autoSize) PURE;
    STDMETHOD(GetWidth)(WORD* width) PURE;
    STDMETHOD(GetHeight)(WORD* height) PURE;
    STDMETHOD(GetUseStreamAspectRatio)(bool* use) PURE;
    STDMETHOD(GetUseInputAspectRatio)(bool* use) PURE;
    STDMETHOD(GetInputAspectRatio)(double* aspectRatio) PURE;
    STDMETHOD(GetOutputAspectRatio)(double* aspectRatio) PURE;
    STDMETHOD(GetVideoScaling)(TVideoScaling* scaling) PURE;
};

DECLARE_INTERFACE_ID(IVideoSizeSettings, IID_IVideoSizeSettings);
