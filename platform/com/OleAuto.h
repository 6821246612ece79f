#pragma once

// BSTR and VARIANT. A BSTR points at wide characters with a terminating zero, preceded by their byte
// count in four bytes; it may hold zeros of its own. A VARIANT owns the BSTR or the interface reference
// it holds: VariantClear frees or releases it.

#include "com/Export.h"
#include "com/Guid.h"
#include "com/Unknown.h"
#include "win32/Types.h"

typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;
typedef USHORT VARTYPE;
typedef SHORT VARIANT_BOOL;
typedef LONG SCODE;
typedef double DATE;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct VARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union
    {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        void* byref;
        void* reserved[2]; // the size of the largest member of Windows' layout
    };
};
typedef VARIANT* LPVARIANT;
typedef VARIANT VARIANTARG;
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));

extern "C"
{
    // Null for a null text.
    COM_API BSTR WINAPI SysAllocString(const OLECHAR* text);
    // length characters; copied from text when it is not null, zeros otherwise.
    COM_API BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length);
    COM_API BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length);
    COM_API void WINAPI SysFreeString(BSTR text);
    // Characters (bytes) without the terminator; 0 for null.
    COM_API UINT WINAPI SysStringLen(BSTR text);
    COM_API UINT WINAPI SysStringByteLen(BSTR text);

    COM_API void WINAPI VariantInit(VARIANTARG* variant);
    // Frees a BSTR, releases an interface, leaves VT_EMPTY; DISP_E_BADVARTYPE for an unknown type.
    COM_API HRESULT WINAPI VariantClear(VARIANTARG* variant);
    // A deep copy: the BSTR duplicated, the interface referenced once more.
    COM_API HRESULT WINAPI VariantCopy(VARIANTARG* destination, const VARIANTARG* source);
}
