#pragma once

// Resource tables. Each module (the program and every library) keeps its dialog templates, menus, string
// tables, bitmaps, icons and cursors in one table of C++ records and registers it when it loads; picture
// files are compiled in with Qt's resource system and named here by their resource path (":/uikit/x.bmp").
//
// The resource chain: a look-up with a null instance searches the program's table first, then the
// libraries' tables in the order they were registered. A look-up with a module's instance searches that
// module only.
//
// Names: a resource is found by its numeric id (MAKEINTRESOURCE(id)) or, when the record has a name, by
// that name (compared without regard to case).

#include "ui/Export.h"
#include "win32/Types.h"

// Resource types for FindResourceModule
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#endif

// One control of a dialog template. The rectangle is in dialog units. text is the control's window text;
// for an icon or bitmap static or button it may be MAKEINTRESOURCE(id) of the picture.
struct SDialogControl
{
    LPCSTR className; // "BUTTON", "STATIC", ..., "msctls_trackbar32", ... or a registered class
    int id;
    LPCSTR text;
    short x;
    short y;
    short cx;
    short cy;
    DWORD style; // WS_CHILD is implied; WS_VISIBLE as given
    DWORD exStyle;
};

// A dialog template: styles, rectangle in dialog units, font and point size, optional menu and class,
// caption and the controls in tab order.
struct SDialogTemplate
{
    UINT id;
    LPCSTR name; // or null
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    LPCSTR menu;      // MAKEINTRESOURCE(id) or a name of a menu in the same chain, or null
    LPCSTR className; // null for the dialog class
    LPCSTR caption;
    WORD pointSize;  // with DS_SETFONT; 8 when 0
    LPCSTR faceName; // "MS Sans Serif" and the like; mapped to the default sans-serif font
    const SDialogControl* controls;
    UINT controlCount;
};

// One item of a menu template, in order. An item with MF_POPUP opens a submenu holding the items that
// follow it, up to and including the first item at that level flagged MF_END. MF_SEPARATOR items carry
// no text. Other flags: MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP.
struct SMenuItem
{
    UINT flags;
    UINT id;
    LPCSTR text; // '&' marks the mnemonic, "\t" separates a shortcut text
};

struct SMenuTemplate
{
    UINT id;
    LPCSTR name;
    const SMenuItem* items;
    UINT itemCount;
};

struct SStringEntry
{
    UINT id;
    LPCSTR text;
};

// A bitmap or icon: a picture file in the compiled-in resources (BMP, PNG, ICO, ...).
struct SPictureResource
{
    UINT id;
    LPCSTR name;
    LPCSTR path; // ":/module/picture.bmp"
};

struct SCursorResource
{
    UINT id;
    LPCSTR name;
    LPCSTR path;
    short hotX;
    short hotY;
};

struct SResourceTable
{
    LPCSTR moduleName; // "uikit", "feldana", ...
    const SDialogTemplate* dialogs;
    UINT dialogCount;
    const SMenuTemplate* menus;
    UINT menuCount;
    const SStringEntry* strings;
    UINT stringCount;
    const SPictureResource* bitmaps;
    UINT bitmapCount;
    const SPictureResource* icons;
    UINT iconCount;
    const SCursorResource* cursors;
    UINT cursorCount;
};

// Registers a module's table (kept by pointer: it must outlive the registration) and returns the
// module's resource instance. The program's table (isProgram) is searched before every library's.
// Registering the same table again returns the same instance.
UI_API HINSTANCE RegisterResourceModule(const SResourceTable* table, BOOL isProgram);
// Removes a module from the chain (when its library unloads).
UI_API void UnregisterResourceModule(HINSTANCE instance);
// The instance of a registered module by name, or null.
UI_API HINSTANCE GetResourceModule(LPCSTR moduleName);
// The program's instance (or, while none is registered, the first library's), or null.
UI_API HINSTANCE GetProgramResourceModule();

// The first module of the chain that holds a resource of that type and name, or null.
UI_API HINSTANCE FindResourceModule(LPCSTR name, LPCSTR type);

// Look-ups of single records. With a null instance the chain is searched; foundIn (may be null) receives
// the module that held it. Null when missing.
UI_API const SDialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn);
UI_API const SMenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn);
UI_API LPCSTR FindStringResource(HINSTANCE instance, UINT id, HINSTANCE* foundIn);
UI_API const SPictureResource* FindBitmapResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn);
UI_API const SPictureResource* FindIconResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn);
UI_API const SCursorResource* FindCursorResource(HINSTANCE instance, LPCSTR name, HINSTANCE* foundIn);
