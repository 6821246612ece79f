#pragma once

// The graphics device interface: device contexts of windows and of memory, device-independent bitmaps
// (DIB sections) with Windows' memory layout, bitmaps, pens, brushes, fonts, text and the raster
// operations the system draws with. Pixels are Windows' colour references (red in the low byte).
//
// Every drawing call works on the bytes of its target: a DIB section's rows are padded to 4 bytes and
// stored bottom line first unless the height is negative; 16-bit sections are 5-5-5 (BI_RGB) or carry
// their masks (BI_BITFIELDS, 5-5-5 or 5-6-5); 24-bit pixels are blue, green, red; 32-bit pixels are
// blue, green, red and an unused byte. Raster operations combine the colour bits of pixel values bit by
// bit, as Windows does; every pixel written into a 32-bit section has its unused byte 0.
//
// GDI objects may be made and used on any thread, one thread per object at a time; text needs the
// application object of the ui layer (fonts come from its font database).

#include "ui/Export.h"
#include "ui/gdi/BitmapInfo.h"
#include "ui/WinUser.h"
#include "win32/Types.h"

// Raster operations (ternary: pattern, source, destination).
#define SRCCOPY 0x00CC0020UL
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
#define PATCOPY 0x00F00021UL
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

// Binary raster operations of pens and brushes (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Stretch modes (every mode copies the nearest source pixel).
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3

// Colour table usage of DIB calls.
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

#define CLR_INVALID 0xFFFFFFFFUL
#define GDI_ERROR 0xFFFFFFFFUL
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// GetDeviceCaps indices.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// Fonts.
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// Device modes are not offered: CreateDC takes none.
struct DEVMODEA;

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;

struct DIBSECTION
{
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct LOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;
typedef LOGFONT* LPLOGFONT;

struct TEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;
typedef TEXTMETRICA* LPTEXTMETRICA;

struct NEWTEXTMETRICA
{
    TEXTMETRICA tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
typedef NEWTEXTMETRICA NEWTEXTMETRIC;

struct FONTSIGNATURE
{
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXA
{
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};
typedef NEWTEXTMETRICEXA NEWTEXTMETRICEX;

struct ENUMLOGFONTEXA
{
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
typedef ENUMLOGFONTEXA ENUMLOGFONTEX;
typedef ENUMLOGFONTEX* LPENUMLOGFONTEX;

// Called once per face and character set: the font is an ENUMLOGFONTEX and the metrics a NEWTEXTMETRICEX
// behind the declared types; returning 0 stops the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType,
                                     LPARAM data);
typedef FONTENUMPROCA FONTENUMPROC;

// PAINTSTRUCT is declared with the window system.

extern "C"
{

    // Device contexts. A memory context starts with a 1 by 1 monochrome bitmap selected, the black pen, the
    // white brush, the system font, black text on an opaque white background and R2_COPYPEN.
    UI_API HDC WINAPI CreateCompatibleDC(HDC dc);
    UI_API BOOL WINAPI DeleteDC(HDC dc);
    UI_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
    UI_API HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
    UI_API BOOL WINAPI DeleteObject(HGDIOBJ object);
    UI_API HGDIOBJ WINAPI GetStockObject(int index);
    UI_API int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
    UI_API DWORD WINAPI GetObjectType(HGDIOBJ object);
    UI_API int WINAPI GetDeviceCaps(HDC dc, int index);

    // Window contexts. BeginPaint works inside WM_PAINT (and validates the window); a context of GetDC is
    // the client area and may be drawn on at any time on the window's thread; what is drawn shows once the
    // context is released. GetDC of no window or of the desktop is the screen's context: a source of block
    // transfers from the X11 screen (which fail without a display), drawn on only by DrawFocusRect, whose
    // inverted frame shows on the screen itself over every window.
    UI_API HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
    UI_API BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
    UI_API HDC WINAPI GetDC(HWND window);
    UI_API int WINAPI ReleaseDC(HWND window, HDC dc);
    UI_API HWND WINAPI WindowFromDC(HDC dc);
    // A context of the whole screen for the driver "DISPLAY" (no other device is offered); DeleteDC frees
    // it.
    UI_API HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode);

    // Bitmaps.
    UI_API HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                           HANDLE section, DWORD offset);
    UI_API HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                       const void* bits);
    UI_API HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
    UI_API int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                                LPBITMAPINFO info, UINT usage);
    UI_API int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                                const BITMAPINFO* info, UINT usage);
    UI_API int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY,
                                    int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                                    UINT usage, DWORD rop);

    // Block transfers.
    UI_API BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                              DWORD rop);
    UI_API BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                                  int srcWidth, int srcHeight, DWORD rop);
    UI_API BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
    UI_API int WINAPI SetStretchBltMode(HDC dc, int mode);
    UI_API int WINAPI GetStretchBltMode(HDC dc);
    UI_API COLORREF WINAPI GetPixel(HDC dc, int x, int y);
    UI_API COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);

    // Rectangles (right and bottom edges excluded, as everywhere in GDI).
    UI_API int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
    UI_API int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
    UI_API BOOL WINAPI InvertRect(HDC dc, const RECT* rect);
    UI_API BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);
    UI_API BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);

    // Pens, brushes and lines.
    UI_API HPEN WINAPI CreatePen(int style, int width, COLORREF color);
    UI_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);
    UI_API HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
    UI_API int WINAPI SetROP2(HDC dc, int mode);
    UI_API int WINAPI GetROP2(HDC dc);
    UI_API BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old);
    UI_API BOOL WINAPI LineTo(HDC dc, int x, int y);
    UI_API BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
    UI_API BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);

    // Text.
    UI_API HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                                    DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                    DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                    DWORD pitchAndFamily, LPCSTR face);
    UI_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font);
    UI_API int WINAPI EnumFontFamiliesExA(HDC dc, LPLOGFONT font, FONTENUMPROCA proc, LPARAM data,
                                          DWORD flags);
    UI_API COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
    UI_API COLORREF WINAPI GetTextColor(HDC dc);
    UI_API COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
    UI_API COLORREF WINAPI GetBkColor(HDC dc);
    UI_API int WINAPI SetBkMode(HDC dc, int mode);
    UI_API int WINAPI GetBkMode(HDC dc);
    UI_API BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
    UI_API BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                                   UINT count, const INT* dx);
    UI_API int WINAPI DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
    UI_API BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
    UI_API BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
    // The character set of the selected font.
    UI_API int WINAPI GetTextCharset(HDC dc);

    // Icons and cursors drawn at their own size, the top-left corner at (x, y): the mask's black pixels take
    // the colour picture, white ones leave the background.
    UI_API BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);

    // A bitmap resource of the module (a null module: the resource chain), as a 32-bit bitmap.
    UI_API HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name);
    // The shared brush of a system colour (COLOR_*); never deleted.
    UI_API HBRUSH WINAPI GetSysColorBrush(int index);

} // extern "C"

#define GetObject GetObjectA
#define CreateDC CreateDCA
#define LoadBitmap LoadBitmapA
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define EnumFontFamiliesEx EnumFontFamiliesExA
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define DrawText DrawTextA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextMetrics GetTextMetricsA
