#include "com/Guid.h"

#include "com/ComError.h"
#include "com/TaskMemory.h"

#include <cstdio>
#include <cstring>

namespace
{

const int kGuidChars = 38; // without the terminator

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits from text at position.
bool ReadHex(const char* text, int position, int digits, uint64_t* value)
{
    uint64_t result = 0;
    for (int i = 0; i < digits; ++i)
    {
        int digit = HexValue(text[position + i]);
        if (digit < 0)
            return false;
        result = (result << 4) | uint64_t(digit);
    }
    *value = result;
    return true;
}

// Narrows wide text of exactly the GUID's length; anything else (or a non-ASCII character) fails.
bool NarrowGuidText(LPCOLESTR text, char* narrow)
{
    for (int i = 0; i <= kGuidChars; ++i)
    {
        if (i == kGuidChars)
            return text[i] == 0;
        if (text[i] == 0 || text[i] > 0x7F)
            return false;
        narrow[i] = char(text[i]);
    }
    return false;
}

HRESULT GuidFromWide(LPCOLESTR text, GUID* guid, HRESULT failure)
{
    if (!guid)
        return E_INVALIDARG;
    *guid = GUID_NULL;
    if (!text)
        return S_OK;
    char narrow[kGuidChars + 1] = {};
    if (!NarrowGuidText(text, narrow) || !com::GuidFromText(narrow, guid))
    {
        *guid = GUID_NULL;
        return failure;
    }
    return S_OK;
}

HRESULT StringFromGuid(REFGUID guid, LPOLESTR* text)
{
    if (!text)
        return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(OLECHAR)));
    if (!*text)
        return E_OUTOFMEMORY;
    StringFromGUID2(guid, *text, kGuidChars + 1);
    return S_OK;
}

} // namespace

std::string com::GuidToText(REFGUID guid)
{
    char text[kGuidChars + 1];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(guid.Data1), unsigned(guid.Data2), unsigned(guid.Data3), guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                  guid.Data4[7]);
    return text;
}

bool com::GuidFromText(const char* text, GUID* guid)
{
    if (!text || !guid || std::strlen(text) != size_t(kGuidChars))
        return false;
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}')
        return false;
    uint64_t value[11];
    static const int kPositions[11] = {1, 10, 15, 20, 22, 25, 27, 29, 31, 33, 35};
    static const int kDigits[11] = {8, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 11; ++i)
        if (!ReadHex(text, kPositions[i], kDigits[i], &value[i]))
            return false;
    guid->Data1 = uint32_t(value[0]);
    guid->Data2 = uint16_t(value[1]);
    guid->Data3 = uint16_t(value[2]);
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = uint8_t(value[3 + i]);
    return true;
}

extern "C"
{

    int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int size)
    {
        if (!text || size < kGuidChars + 1)
            return 0;
        std::string narrow = com::GuidToText(guid);
        for (int i = 0; i < kGuidChars; ++i)
            text[i] = OLECHAR(narrow[size_t(i)]);
        text[kGuidChars] = 0;
        return kGuidChars + 1;
    }

    HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR* text)
    {
        return StringFromGuid(clsid, text);
    }

    HRESULT WINAPI StringFromIID(REFIID iid, LPOLESTR* text)
    {
        return StringFromGuid(iid, text);
    }

    HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
    {
        return GuidFromWide(text, clsid, CO_E_CLASSSTRING);
    }

    HRESULT WINAPI IIDFromString(LPCOLESTR text, LPIID iid)
    {
        return GuidFromWide(text, iid, E_INVALIDARG);
    }

} // extern "C"
