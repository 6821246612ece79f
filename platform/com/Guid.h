#pragma once

// GUIDs: definitions by value, their text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and hashing.
// A GUID defined with DEFINE_GUID is one constant of the whole program, however many files include it.

#include "com/Export.h"
#include "win32/Types.h"

#include <cstddef>
#include <functional>
#include <string>

#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                         \
    inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef CLSID* LPCLSID;
typedef IID* LPIID;
typedef GUID* LPGUID;

DEFINE_GUID(GUID_NULL, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
#define CLSID_NULL GUID_NULL
#define IID_NULL GUID_NULL

extern "C"
{
    // The braced text with its terminator (39 characters); 0 when the buffer is smaller.
    COM_API int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
    // The text in a block of task memory (CoTaskMemFree).
    COM_API HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
    COM_API HRESULT WINAPI StringFromIID(REFIID iid, LPOLESTR* text);
    // Only the braced form: CO_E_CLASSSTRING (CLSIDFromString) or E_INVALIDARG (IIDFromString) for any
    // other text, with the result set to GUID_NULL. A null text gives GUID_NULL and S_OK.
    COM_API HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
    COM_API HRESULT WINAPI IIDFromString(LPCOLESTR text, LPIID iid);
}

namespace com
{
// The braced upper-case text in UTF-8, as registry keys name classes.
COM_API std::string GuidToText(REFGUID guid);
// Parses the braced text (hex digits in either case); false for anything else.
COM_API bool GuidFromText(const char* text, GUID* guid);
} // namespace com

template <>
struct std::hash<GUID>
{
    size_t operator()(const GUID& guid) const noexcept
    {
        size_t value = guid.Data1 ^ (size_t(guid.Data2) << 32) ^ (size_t(guid.Data3) << 48);
        for (int i = 0; i < 8; ++i)
            value = value * 131 + guid.Data4[i];
        return value;
    }
};
