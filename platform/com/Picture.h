#pragma once

// Pictures of OLE: OleLoadPicture reads a BMP, JPEG, GIF or PNG file from a stream and decodes it into a
// 32-bit DIB section (bottom line first, the unused byte 0; transparent pixels over black) that the
// IPicture owns and hands out through get_Handle. A stream that holds no picture of these kinds, a
// truncated or damaged one, or one of more than 16384 pixels a side or 2^25 pixels in all fails with
// CTL_E_INVALIDPICTURE and makes nothing.
//
// OLE_HANDLE is pointer-sized here: the platform's GDI handles are addresses.

#include "com/Export.h"
#include "com/Stream.h"
#include "com/Unknown.h"
#include "win32/Types.h"

typedef UINT_PTR OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

#define FACILITY_CONTROL 10
#define CTL_E_INVALIDPICTURE MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 481)

DEFINE_GUID(IID_IPicture, 0x7BF80980, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

struct IPicture : public IUnknown
{
    STDMETHOD(get_Handle)(OLE_HANDLE* handle) PURE;
    STDMETHOD(get_hPal)(OLE_HANDLE* palette) PURE;
    STDMETHOD(get_Type)(SHORT* type) PURE;
    // In HIMETRIC units (0.01 mm) at 96 pixels an inch.
    STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* width) PURE;
    STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* height) PURE;
    STDMETHOD(Render)
    (HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC srcX, OLE_YPOS_HIMETRIC srcY,
     OLE_XSIZE_HIMETRIC srcWidth, OLE_YSIZE_HIMETRIC srcHeight, LPCRECT bounds) PURE;
    STDMETHOD(set_hPal)(OLE_HANDLE palette) PURE;
    STDMETHOD(get_CurDC)(HDC* dc) PURE;
    STDMETHOD(SelectPicture)(HDC dcIn, HDC* dcOut, OLE_HANDLE* bitmapOut) PURE;
    STDMETHOD(get_KeepOriginalFormat)(BOOL* keep) PURE;
    STDMETHOD(put_KeepOriginalFormat)(BOOL keep) PURE;
    STDMETHOD(PictureChanged)() PURE;
    STDMETHOD(SaveAsFile)(LPSTREAM stream, BOOL saveMemCopy, LONG* size) PURE;
    STDMETHOD(get_Attributes)(DWORD* attributes) PURE;
};
typedef IPicture* LPPICTURE;

DECLARE_INTERFACE_ID(IPicture, IID_IPicture);

extern "C"
{
    // Reads size bytes from the stream's position (size 0 or below: up to its end) and makes a picture;
    // *object gets the interface iid of it (IPicture or IUnknown). The stream is read, never released.
    COM_API HRESULT WINAPI OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID iid,
                                          LPVOID* object);
}
