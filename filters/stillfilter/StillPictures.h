#pragma once

// The still pictures source's settings: the slides (picture, seconds shown, aspect ratio) and the frame
// they are drawn into. Callers use the methods by position.

#include "corekit/ColorFormat.h"

#include "com/Unknown.h"
#include "win32/Types.h"

// {6A62FE38-6AAD-4060-B249-F4DA6D49222F}
DEFINE_GUID(IID_IStillPictures, 0x6A62FE38, 0x6AAD, 0x4060, 0xB2, 0x49, 0xF4, 0xDA, 0x6D, 0x49, 0x22, 0x2F);

struct IStillPictures : public IUnknown
{
    // Removes every slide.
    STDMETHOD(Reset)() PURE;
    // A slide shown for duration seconds; an aspect ratio of 0 is the picture's own width / height.
    STDMETHOD(AddFile)(const char* path, double duration, double aspectRatio) PURE;
    STDMETHOD(SetColor)(EColorFormat color) PURE;
    STDMETHOD(SetWidth)(WORD width) PURE;
    STDMETHOD(SetHeight)(WORD height) PURE;
    STDMETHOD(SetAspectRatio)(double aspectRatio) PURE;
    STDMETHOD(GetFileCount)(int* count) PURE;
    // The slide's path into path, which holds *pathSize bytes; *pathSize becomes the bytes the path needs
    // with its terminator. S_FALSE, with nothing written, when the path does not fit (or path is null);
    // E_FAIL when index names no slide.
    STDMETHOD(GetFile)(int index, char* path, ULONG* pathSize, double* duration, double* aspectRatio) PURE;
    STDMETHOD(GetColor)(EColorFormat* color) PURE;
    STDMETHOD(GetWidth)(WORD* width) PURE;
    STDMETHOD(GetHeight)(WORD* height) PURE;
    STDMETHOD(GetAspectRatio)(double* aspectRatio) PURE;
};

DECLARE_INTERFACE_ID(IStillPictures, IID_IStillPictures);
