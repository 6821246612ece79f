/*
 * Converts between UTF-8 and UTF-16 behind the Windows code page functions. Each conversion checks
 * its arguments and flags, builds the whole result in a temporary string, and copies it out only
 * if it fits the caller's buffer. A size query therefore does the full conversion and meets the
 * same ill-formed input errors as the real call. Failures go through Fail, which records the error
 * and yields zero.
 */
#include "win32/Text.h"

#include "win32/Error.h"

#include <cstring>
#include <string>

namespace
{
constexpr char16_t kReplacement = 0xFFFD;

// The ANSI, OEM and thread code pages are treated as UTF-8; other values, CP_MACCP among them, are
// refused by the callers.
bool IsUtf8CodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes UTF-8, replacing each maximal ill-formed subpart by U+FFFD. Returns false when strict and the
// input is ill-formed.
bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string& out)
{
    size_t i = 0;
    while (i < n)
    {
        const unsigned char b = s[i];
        if (b < 0x80)
        {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        // Bounds for the second byte only; later bytes use the full continuation range. The
        // narrowed cases reject overlong forms after E0 and F0, surrogates after ED, and values
        // above U+10FFFF after F4.
        unsigned char low = 0x80, high = 0xBF;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF)
        {
            extra = 1;
            cp = b & 0x1F;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            extra = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            extra = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        }
        else
        {
            // Reached by stray continuation bytes, by C0 and C1, which could only start overlong
            // forms, and by F5 and above. One byte is replaced and decoding resumes at the next.
            if (strict)
                return false;
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            // Past the end of input a zero stands in, and the j < n test fails the sequence, so a
            // truncated character is ill-formed rather than read out of bounds.
            const unsigned char c = j < n ? s[j] : 0;
            const bool inRange = j < n && (k == 0 ? (c >= low && c <= high) : IsContinuation(c));
            if (!inRange)
            {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok)
        {
            if (strict)
                return false;
            out.push_back(kReplacement);
            // j is at the byte that broke the sequence, which is decoded afresh. E2 82 41 gives
            // one U+FFFD for the first two bytes and then the letter A.
            i = j;
            continue;
        }
        if (cp >= 0x10000)
        {
            // Splits the value into a surrogate pair. U+1F600 leaves 0xF600, whose upper ten bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = j;
    }
    return true;
}

// Expects a code point up to U+10FFFF that is not a surrogate; EncodeUtf8 filters those out first.
// U+00E9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Encodes UTF-16 as UTF-8. An unpaired surrogate fails when strict, else becomes the default character
// (when given) or U+FFFD.
bool EncodeUtf8(const char16_t* w, size_t n, bool strict, const char* defaultChar, bool& usedDefault,
                std::string& out)
{
    for (size_t i = 0; i < n; ++i)
    {
        const char16_t u = w[i];
        // The i + 1 < n test makes a high surrogate at the very end count as unpaired, so a pair
        // split across two calls yields a substitute for each half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF)
        {
            // Inverse of the split in DecodeUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
            // is U+1F600. The extra increment skips the low half.
            AppendUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(w[i + 1]) - 0xDC00), out);
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
        {
            if (strict)
                return false;
            // Set for either substitute, the caller's string or U+FFFD. The caller's string is
            // appended whole, up to its terminator.
            usedDefault = true;
            if (defaultChar)
                out.append(defaultChar);
            else
                AppendUtf8(kReplacement, out);
        }
        else
        {
            AppendUtf8(u, out);
        }
    }
    return true;
}

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}
} // namespace

extern "C"
{

    UINT WINAPI GetACP()
    {
        return CP_UTF8;
    }

    UINT WINAPI GetOEMCP()
    {
        return CP_UTF8;
    }

    int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wide,
                                   int cchWideChar)
    {
        // An empty input is an error, so a successful call returns at least 1 and zero always
        // means failure. Converting in place is refused too.
        if (!IsUtf8CodePage(codePage) || !multiByte || cbMultiByte == 0 || cbMultiByte < -1 ||
            cchWideChar < 0 || (cchWideChar > 0 && !wide) ||
            (wide && static_cast<const void*>(wide) == multiByte))
            return Fail(ERROR_INVALID_PARAMETER);
        // MB_PRECOMPOSED is accepted for the ANSI-type code pages but has no effect on the
        // decoding.
        const DWORD allowed =
            codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : (MB_ERR_INVALID_CHARS | MB_PRECOMPOSED);
        if (flags & ~allowed)
            return Fail(ERROR_INVALID_FLAGS);

        // Only -1 counts the terminator. With an explicit length the result ends with a zero only
        // if the input range held one.
        const size_t n = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(cbMultiByte);
        std::u16string out;
        if (!DecodeUtf8(reinterpret_cast<const unsigned char*>(multiByte), n,
                        (flags & MB_ERR_INVALID_CHARS) != 0, out))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        if (out.size() > 0x7FFFFFFF)
            return Fail(ERROR_INVALID_PARAMETER);
        // The size is in UTF-16 units, not characters: a four-byte UTF-8 sequence counts as two.
        if (cchWideChar == 0)
            return static_cast<int>(out.size());
        // Checked before copying, so a buffer that is too small is left untouched.
        if (out.size() > static_cast<size_t>(cchWideChar))
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
        return static_cast<int>(out.size());
    }

    int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWideChar, LPSTR multiByte,
                                   int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar)
    {
        if (!IsUtf8CodePage(codePage) || !wide || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
            (cbMultiByte > 0 && !multiByte) || (multiByte && static_cast<const void*>(multiByte) == wide))
            return Fail(ERROR_INVALID_PARAMETER);
        if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))
            return Fail(ERROR_INVALID_PARAMETER);
        const DWORD allowed =
            codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : (WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS);
        if (flags & ~allowed)
            return Fail(ERROR_INVALID_FLAGS);

        size_t n = static_cast<size_t>(cchWideChar);
        if (cchWideChar == -1)
        {
            // Counts units up to and including the terminator. A lone euro sign gives n = 2 and a
            // result of four bytes.
            n = 0;
            while (wide[n])
                ++n;
            ++n;
        }
        std::string out;
        bool usedDefault = false;
        if (!EncodeUtf8(wide, n, (flags & WC_ERR_INVALID_CHARS) != 0, defaultChar, usedDefault, out))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        if (out.size() > 0x7FFFFFFF)
            return Fail(ERROR_INVALID_PARAMETER);
        // Written before the size is examined, so the flag is also valid after a size query or an
        // ERROR_INSUFFICIENT_BUFFER failure. Earlier failures leave it unchanged.
        if (usedDefaultChar)
            *usedDefaultChar = usedDefault ? TRUE : FALSE;
        if (cbMultiByte == 0)
            return static_cast<int>(out.size());
        if (out.size() > static_cast<size_t>(cbMultiByte))
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(multiByte, out.data(), out.size());
        return static_cast<int>(out.size());
    }
}
