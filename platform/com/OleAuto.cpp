#include "com/OleAuto.h"

#include <cstdlib>
#include <cstring>

namespace
{

// The byte count lives in the four bytes before the characters; the allocation starts there.
const size_t kPrefix = sizeof(uint32_t);

BSTR AllocateBytes(const void* bytes, size_t length)
{
    if (length > 0xFFFFFFF0u)
        return nullptr;
    // Two terminating zero bytes, so that an odd byte count still ends in a wide zero.
    char* block = static_cast<char*>(std::malloc(kPrefix + length + sizeof(OLECHAR) + 1));
    if (!block)
        return nullptr;
    uint32_t count = uint32_t(length);
    std::memcpy(block, &count, kPrefix);
    if (bytes)
        std::memcpy(block + kPrefix, bytes, length);
    else
        std::memset(block + kPrefix, 0, length);
    std::memset(block + kPrefix + length, 0, sizeof(OLECHAR) + 1);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

uint32_t ByteCount(BSTR text)
{
    uint32_t count;
    std::memcpy(&count, reinterpret_cast<char*>(text) - kPrefix, kPrefix);
    return count;
}

bool IsKnownType(VARTYPE type)
{
    if (type & VT_BYREF)
        return true;
    switch (type)
    {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
        case VT_HRESULT:
            return true;
        default:
            return false;
    }
}

} // namespace

extern "C"
{

    BSTR WINAPI SysAllocString(const OLECHAR* text)
    {
        if (!text)
            return nullptr;
        size_t length = 0;
        while (text[length])
            ++length;
        return AllocateBytes(text, length * sizeof(OLECHAR));
    }

    BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length)
    {
        return AllocateBytes(text, size_t(length) * sizeof(OLECHAR));
    }

    BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length)
    {
        return AllocateBytes(bytes, length);
    }

    void WINAPI SysFreeString(BSTR text)
    {
        if (text)
            std::free(reinterpret_cast<char*>(text) - kPrefix);
    }

    UINT WINAPI SysStringLen(BSTR text)
    {
        return text ? ByteCount(text) / sizeof(OLECHAR) : 0;
    }

    UINT WINAPI SysStringByteLen(BSTR text)
    {
        return text ? ByteCount(text) : 0;
    }

    void WINAPI VariantInit(VARIANTARG* variant)
    {
        if (!variant)
            return;
        variant->vt = VT_EMPTY;
        variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
        variant->llVal = 0;
    }

    HRESULT WINAPI VariantClear(VARIANTARG* variant)
    {
        if (!variant)
            return E_INVALIDARG;
        if (!IsKnownType(variant->vt))
            return DISP_E_BADVARTYPE;
        if (variant->vt == VT_BSTR)
            SysFreeString(variant->bstrVal);
        else if ((variant->vt == VT_UNKNOWN || variant->vt == VT_DISPATCH) && variant->punkVal)
            variant->punkVal->Release();
        VariantInit(variant);
        return S_OK;
    }

    HRESULT WINAPI VariantCopy(VARIANTARG* destination, const VARIANTARG* source)
    {
        if (!destination || !source)
            return E_INVALIDARG;
        if (!IsKnownType(source->vt))
            return DISP_E_BADVARTYPE;
        if (destination == source)
            return S_OK;
        HRESULT hr = VariantClear(destination);
        if (FAILED(hr))
            return hr;
        VARIANT copy = *source;
        if (source->vt == VT_BSTR && source->bstrVal)
        {
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal),
                                                 SysStringByteLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
        else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal)
            source->punkVal->AddRef();
        *destination = copy;
        return S_OK;
    }

} // extern "C"
