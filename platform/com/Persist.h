#pragma once

// IPersist (the class of an object) and IPersistStream (an object saved to and loaded from a stream).

#include "com/Stream.h"
#include "com/Unknown.h"

DEFINE_GUID(IID_IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IPersistStream, 0x00000109, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IPersist : public IUnknown
{
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;
};

struct IPersistStream : public IPersist
{
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;
};

DECLARE_INTERFACE_ID(IPersist, IID_IPersist);
DECLARE_INTERFACE_ID(IPersistStream, IID_IPersistStream);
