#pragma once

// Property pages: an object names its pages (ISpecifyPropertyPages), a page edits the objects it is given
// inside a frame (IPropertyPage) and tells the frame of its changes (IPropertyPageSite).

#include "com/Dispatch.h"
#include "com/Unknown.h"

struct MSG;

// A counted array of GUIDs in task memory; the caller frees pElems with CoTaskMemFree.
struct CAUUID
{
    ULONG cElems;
    GUID* pElems;
};

struct PROPPAGEINFO
{
    ULONG cb;
    LPOLESTR pszTitle;
    SIZE size;
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
};

#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4

DEFINE_GUID(IID_ISpecifyPropertyPages, 0xB196B28B, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
            0x07);
DEFINE_GUID(IID_IPropertyPageSite, 0xB196B28C, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
            0x07);
DEFINE_GUID(IID_IPropertyPage, 0xB196B28D, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct ISpecifyPropertyPages : public IUnknown
{
    STDMETHOD(GetPages)(CAUUID* pages) PURE;
};

struct IPropertyPageSite : public IUnknown
{
    STDMETHOD(OnStatusChange)(DWORD flags) PURE;
    STDMETHOD(GetLocaleID)(LCID* locale) PURE;
    STDMETHOD(GetPageContainer)(IUnknown** container) PURE;
    STDMETHOD(TranslateAccelerator)(MSG* message) PURE;
};

struct IPropertyPage : public IUnknown
{
    STDMETHOD(SetPageSite)(IPropertyPageSite* site) PURE;
    STDMETHOD(Activate)(HWND parent, LPCRECT rect, BOOL modal) PURE;
    STDMETHOD(Deactivate)() PURE;
    STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) PURE;
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) PURE;
    STDMETHOD(Show)(UINT command) PURE;
    STDMETHOD(Move)(LPCRECT rect) PURE;
    STDMETHOD(IsPageDirty)() PURE;
    STDMETHOD(Apply)() PURE;
    STDMETHOD(Help)(LPCOLESTR helpDir) PURE;
    STDMETHOD(TranslateAccelerator)(MSG* message) PURE;
};

DECLARE_INTERFACE_ID(ISpecifyPropertyPages, IID_ISpecifyPropertyPages);
DECLARE_INTERFACE_ID(IPropertyPageSite, IID_IPropertyPageSite);
DECLARE_INTERFACE_ID(IPropertyPage, IID_IPropertyPage);
