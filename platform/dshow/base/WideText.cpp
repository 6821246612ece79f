#include "dshow/base/WideText.h"

#include "com/TaskMemory.h"
#include "win32/Text.h"

#include <cstring>

namespace dshowbase
{

size_t WideLength(LPCWSTR text)
{
    size_t length = 0;
    if (text)
        while (text[length])
            ++length;
    return length;
}

WCHAR* WideDuplicate(LPCWSTR text)
{
    if (!text)
        return nullptr;
    size_t length = WideLength(text);
    WCHAR* copy = new WCHAR[length + 1];
    std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
    return copy;
}

void WideCopy(WCHAR* target, size_t size, LPCWSTR source)
{
    if (!target || size == 0)
        return;
    size_t length = source ? WideLength(source) : 0;
    if (length > size - 1)
        length = size - 1;
    if (length)
        std::memcpy(target, source, length * sizeof(WCHAR));
    target[length] = 0;
}

WCHAR* WideToTaskMemory(LPCWSTR text)
{
    if (!text)
        return nullptr;
    size_t bytes = (WideLength(text) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}

bool WideEqual(LPCWSTR a, LPCWSTR b)
{
    if (!a || !b)
        return a == b;
    for (; *a && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

std::string Narrow(LPCWSTR text)
{
    if (!text)
        return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string result(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.resize(size_t(bytes - 1));
    return result;
}

std::u16string Widen(const char* text)
{
    if (!text)
        return std::u16string();
    int chars = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (chars <= 0)
        return std::u16string();
    std::u16string result(size_t(chars), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), chars);
    result.resize(size_t(chars - 1));
    return result;
}

} // namespace dshowbase
