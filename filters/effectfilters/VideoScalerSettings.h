#pragma once

// The video scaler's settings: the input rectangle, the output rectangle and the size of the output
// frame. Callers use the methods by position.

#include "com/Unknown.h"
#include "win32/Types.h"

// {7DB17E55-CC46-45F3-834C-4AAB006F9F3F}
DEFINE_GUID(IID_IVideoScalerSettings, 0x7DB17E55, 0xCC46, 0x45F3, 0x83, 0x4C, 0x4A, 0xAB, 0x00, 0x6F, 0x9F,
            0x3F);

struct IVideoScalerSettings : public IUnknown
{
    STDMETHOD(SetInputX)(WORD x) PURE;
    STDMETHOD(SetInputY)(WORD y) PURE;
    STDMETHOD(SetInputWidth)(WORD width) PURE;
    STDMETHOD(SetInputHeight)(WORD height) PURE;
    STDMETHOD(SetOutputX)(WORD x) PURE;
    STDMETHOD(SetOutputY)(WORD y) PURE;
    STDMETHOD(SetOutputWidth)(WORD width) PURE;
    STDMETHOD(SetOutputHeight)(WORD height) PURE;
    // The output frame's size; its whole is then the output rectangle.
    STDMETHOD(SetTargetWidth)(WORD width) PURE;
    STDMETHOD(SetTargetHeight)(WORD height) PURE;
    STDMETHOD(GetInputX)(WORD* x) PURE;
    STDMETHOD(GetInputY)(WORD* y) PURE;
    STDMETHOD(GetInputWidth)(WORD* width) PURE;
    STDMETHOD(GetInputHeight)(WORD* height) PURE;
    STDMETHOD(GetOutputX)(WORD* x) PURE;
    STDMETHOD(GetOutputY)(WORD* y) PURE;
    STDMETHOD(GetOutputWidth)(WORD* width) PURE;
    STDMETHOD(GetOutputHeight)(WORD* height) PURE;
    STDMETHOD(GetTargetWidth)(WORD* width) PURE;
    STDMETHOD(GetTargetHeight)(WORD* height) PURE;
};

DECLARE_INTERFACE_ID(IVideoScalerSettings, IID_IVideoScalerSettings);
