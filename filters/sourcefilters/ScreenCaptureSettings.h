#pragma once

// The screen capture source's settings: what is captured, the cursor, the block rounding and the frame
// rate. One interface under two identifiers (the first for the graph runtime, the second for the property
// page); callers use the methods by position, so their order is fixed.

#include "com/Unknown.h"
#include "win32/Types.h"

// {CB6E1796-698C-4643-B677-90F5765C953C}
DEFINE_GUID(IID_IScreenCaptureSettings, 0xCB6E1796, 0x698C, 0x4643, 0xB6, 0x77, 0x90, 0xF5, 0x76, 0x5C, 0x95,
            0x3C);
// {259414AB-1750-4E35-866B-FFA38BDE516E}
DEFINE_GUID(IID_IScreenCaptureSettings2, 0x259414AB, 0x1750, 0x4E35, 0x86, 0x6B, 0xFF, 0xA3, 0x8B, 0xDE, 0x51,
            0x6E);

struct IScreenCaptureSettings : public IUnknown
{
    // 0 whole screen, 100 region, 101 window, 102 region around the cursor.
    STDMETHOD(SetCapture)(int mode) PURE;
    STDMETHOD(SetWindow)(HWND window) PURE;
    STDMETHOD(SetX)(WORD x) PURE;
    STDMETHOD(SetY)(WORD y) PURE;
    STDMETHOD(SetWidth)(WORD width) PURE;
    STDMETHOD(SetHeight)(WORD height) PURE;
    STDMETHOD(SetWantCursor)(bool wantCursor) PURE;
    STDMETHOD(GetCapture)(int* mode) PURE;
    // The capture rectangle as it is computed now.
    STDMETHOD(GetX)(WORD* x) PURE;
    STDMETHOD(GetY)(WORD* y) PURE;
    STDMETHOD(GetWidth)(WORD* width) PURE;
    STDMETHOD(GetHeight)(WORD* height) PURE;
    STDMETHOD(GetWantCursor)(bool* wantCursor) PURE;
    // Only 1, 2, 4, 8, 16, 32 and 64 are taken.
    STDMETHOD(SetBlockSize)(WORD blockSize) PURE;
    STDMETHOD(GetBlockSize)(WORD* blockSize) PURE;
    // Frames per second; E_INVALIDARG for a rate that is not a positive number.
    STDMETHOD(SetFrameRate)(double rate) PURE;
    STDMETHOD(GetFrameRate)(double* rate) PURE;
};

DECLARE_INTERFACE_ID(IScreenCaptureSettings, IID_IScreenCaptureSettings);
