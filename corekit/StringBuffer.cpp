#include "corekit/StringBuffer.h"

#include "win32/Text.h"

#include <cstdio>
#include <cstring>
#include <string>

alignas(8) char UStringBuffer::sBuffer[UStringBuffer::kSize];
char* UStringBuffer::sCurrentPtr = nullptr;
bool UStringBuffer::sInitialized = false;

void UStringBuffer::Initialize()
{
    if (sInitialized)
        return;
    std::memset(sBuffer, 0, sizeof(sBuffer));
    sCurrentPtr = sBuffer;
    sInitialized = true;
}

char* UStringBuffer::Reserve(unsigned short n)
{
    size_t usable = 0;
    return ReserveUpTo(n, usable);
}

char* UStringBuffer::ReserveUpTo(size_t n, size_t& usable)
{
    Initialize();
    if (n > kSize)
    {
        sCurrentPtr = sBuffer;
        usable = kSize;
        return sBuffer;
    }
    usable = n;
    if (sCurrentPtr + n < sBuffer + kSize)
    {
        char* piece = sCurrentPtr;
        sCurrentPtr += n;
        return piece;
    }
    sCurrentPtr = sBuffer + n;
    return sBuffer;
}

char* UStringBuffer::Text(const char* s)
{
    if (!s)
        s = "";
    const size_t length = std::strlen(s);
    size_t usable = 0;
    char* piece = ReserveUpTo(length + 1, usable);
    const size_t copied = length < usable ? length : usable - 1;
    std::memcpy(piece, s, copied);
    piece[copied] = 0;
    return piece;
}

char* UStringBuffer::Text(int v)
{
    char* piece = Reserve(128);
    std::snprintf(piece, 128, "%d", v);
    return piece;
}

WCHAR* UStringBuffer::ToWide(const char* s)
{
    if (!s)
        s = "";
    // UTF-16 units need an even address.
    if (sInitialized && ((sCurrentPtr - sBuffer) & 1))
        Reserve(1);
    const size_t length = std::strlen(s);
    size_t usable = 0;
    auto* piece = reinterpret_cast<WCHAR*>(ReserveUpTo(2 * length + 2, usable));
    const size_t units = usable / sizeof(WCHAR);
    std::u16string wide;
    if (length > 0)
    {
        const int needed = MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(length), nullptr, 0);
        wide.resize(needed > 0 ? needed : 0);
        if (needed > 0)
            MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(length), wide.data(), needed);
    }
    size_t copied = wide.size() < units ? wide.size() : units - 1;
    // Never leave half of a surrogate pair at the cut.
    if (copied < wide.size() && copied > 0 && wide[copied - 1] >= 0xD800 && wide[copied - 1] <= 0xDBFF)
        --copied;
    std::memcpy(piece, wide.data(), copied * sizeof(WCHAR));
    piece[copied] = 0;
    return piece;
}

char* UStringBuffer::ToMultiByte(const WCHAR* w)
{
    static const WCHAR kEmpty[1] = {0};
    if (!w)
        w = kEmpty;
    size_t length = 0;
    while (w[length])
        ++length;
    std::string text;
    if (length > 0)
    {
        const int needed =
            WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        text.resize(needed > 0 ? needed : 0);
        if (needed > 0)
            WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(length), text.data(), needed, nullptr,
                                nullptr);
    }
    // A UTF-8 text may be longer than its UTF-16 form: reserve what the conversion needs.
    const size_t wanted = text.size() + 1 > length + 2 ? text.size() + 1 : length + 2;
    size_t usable = 0;
    char* piece = ReserveUpTo(wanted, usable);
    size_t copied = text.size() < usable ? text.size() : usable - 1;
    // Cut at a character boundary: never before a continuation byte.
    while (copied < text.size() && copied > 0 && (static_cast<unsigned char>(text[copied]) & 0xC0) == 0x80)
        --copied;
    std::memcpy(piece, text.data(), copied);
    piece[copied] = 0;
    return piece;
}
