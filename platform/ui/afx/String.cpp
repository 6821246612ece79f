/*
 * Implements a byte string on top of std::string, with int positions and tolerance for null
 * pointers and out-of-range indexes. Text arrives as bytes, as UTF-16 converted to UTF-8, or as a
 * resource id looked up by LoadStringA. Mid does the clamping for Left, Right and the Span
 * methods, and FormatV does the work for the printf-style calls. Code that writes through
 * GetBuffer must call ReleaseBuffer afterwards to set the length again.
 */
#include "ui/afx/String.h"

#include "ui/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Lets a null pointer act as empty text, since the C and std::string functions used here need a
// real string.
inline LPCTSTR Safe(LPCTSTR text)
{
    return text ? text : "";
}

// An id is an integer stored in the pointer: 101 arrives as address 101 and must not be read as
// text. Null is excluded and stays empty text.
inline bool IsResourceId(LPCTSTR text)
{
    return text && reinterpret_cast<uintptr_t>(text) < 0x10000;
}

// A plain range test does not depend on the locale and leaves bytes from 0x80 up alone, so UTF-8
// sequences survive.
inline char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}
inline char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
inline bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Writes one code point in one to four bytes. The first byte marks the length and each later one
// carries six bits: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

CString::CString(LPCTSTR text)
{
    // When no entry has this id, the string stays empty.
    if (IsResourceId(text))
        LoadStringA(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
    else if (text)
        mText = text;
}

CString::CString(LPCTSTR text, int length)
{
    // Takes exactly length bytes without looking for a NUL, so text must have that many.
    if (text && length > 0)
        mText.assign(text, static_cast<size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCTSTR>(text)) {}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        mText.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(LPCWSTR text)
{
    if (!text)
        return;
    for (size_t i = 0; text[i]; ++i)
    {
        uint32_t unit = text[i];
        // text[i + 1] can be read because text[i] is not the terminator; at the end of the text it
        // is the NUL, which fails the range test.
        if (unit >= 0xD800 && unit < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            uint32_t low = text[++i];
            // Each half of the pair gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The ++i above skips the second half.
            AppendUtf8(mText, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        }
        else if (unit >= 0xD800 && unit < 0xE000)
            AppendUtf8(mText, 0xFFFD); // a lone surrogate
        else
            AppendUtf8(mText, unit);
    }
}

// Takes a resource id, a null pointer (giving an empty string) or text. A pointer into the
// string's own buffer, such as its tail, is copied to a temporary first, because assigning could
// overwrite the characters while they are read.
CString& CString::operator=(LPCTSTR text)
{
    if (IsResourceId(text))
    {
        // LoadStringA keeps the old text when the id is not found, so clear it first.
        mText.clear();
        LoadStringA(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
    }
    else if (text >= mText.data() && text <= mText.data() + mText.size())
        mText = std::string(text); // a part of itself
    else
        mText = Safe(text);
    return *this;
}

CString& CString::operator=(const unsigned char* text)
{
    return *this = reinterpret_cast<LPCTSTR>(text);
}

CString& CString::operator=(char ch)
{
    mText.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    // Index GetLength() also gives NUL, so a scan may run up to the terminator.
    if (index < 0 || index >= GetLength())
        return '\0';
    return mText[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        mText[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& other)
{
    mText += other.mText;
    return *this;
}

CString& CString::operator+=(LPCTSTR text)
{
    // Text inside the own buffer is copied first, since growing the string may move that buffer.
    if (text >= mText.data() && text <= mText.data() + mText.size())
        mText += std::string(text);
    else
        mText += Safe(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    mText += ch;
    return *this;
}

int CString::Compare(LPCTSTR text) const
{
    // Stops at the first NUL, so bytes after an embedded one do not count.
    return std::strcmp(mText.c_str(), Safe(text));
}

int CString::CompareNoCase(LPCTSTR text) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(mText.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(Safe(text));
    for (;; ++a, ++b)
    {
        // Going through unsigned char sorts bytes from 0x80 up after ASCII, as strcmp does.
        int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        // Equal bytes end the loop only at NUL, where both strings finish together. "Abc" against
        // "abD" gives 99 - 100 = -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

void CString::FormatRaw(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Formats twice: once to measure, once to write. The result goes to a separate buffer, so an
// argument may point to this string's own text.
void CString::FormatV(LPCTSTR format, va_list args)
{
    va_list probe;
    // The measuring call uses up its argument list, so it gets a copy and args stays fresh for the
    // second call.
    va_copy(probe, args);
    int needed = std::vsnprintf(nullptr, 0, Safe(format), probe);
    va_end(probe);
    // A formatting error leaves the string empty, not with its old text.
    if (needed < 0)
    {
        mText.clear();
        return;
    }
    // One more byte for the NUL that vsnprintf writes: 42 under "%d" needs 2 characters and a
    // buffer of 3.
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), Safe(format), args);
    mText.assign(buffer.data(), static_cast<size_t>(needed));
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t at = mText.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR sub, int start) const
{
    if (start < 0)
        start = 0;
    // start may equal the length here, unlike in the character search: empty or null sub is then
    // found at the end.
    if (start > GetLength())
        return -1;
    size_t at = mText.find(Safe(sub), static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = mText.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR charSet) const
{
    if (!charSet || !*charSet)
        return -1;
    size_t at = mText.find_first_of(charSet);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const
{
    // The count is larger than needed and is cut down by the other overload.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    // first is clamped before count, whose limit depends on it. Mid(3, 10) of "hello" has count
    // cut to 2 and gives "lo".
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return CString(mText.data() + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamped before the subtraction, as a count beyond the length would make the start negative.
    // Right(2) of "hello" is Mid(3, 2).
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const
{
    // Length of the leading run made only of characters in the set: "aab" with "a" gives 2. A null
    // set gives an empty result.
    size_t n = std::strspn(mText.c_str(), Safe(charSet));
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(LPCTSTR charSet) const
{
    // Length of the run before the first character in the set; with a null set that is the text up
    // to the first NUL.
    size_t n = std::strcspn(mText.c_str(), Safe(charSet));
    return Left(static_cast<int>(n));
}

CString& CString::MakeLower()
{
    for (char& ch : mText)
        ch = AsciiLower(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& ch : mText)
        ch = AsciiUpper(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(mText.begin(), mText.end());
    return *this;
}

CString& CString::TrimLeft()
{
    // Counts first and erases once, so the remaining text is moved a single time.
    size_t n = 0;
    while (n < mText.size() && IsSpace(mText[n]))
        ++n;
    mText.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target)
{
    size_t n = 0;
    while (n < mText.size() && mText[n] == target)
        ++n;
    mText.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(LPCTSTR targets)
{
    if (!targets || !*targets)
        return *this;
    size_t n = mText.find_first_not_of(targets);
    // npos means that the whole string consists of targets, so all of it goes.
    mText.erase(0, n == std::string::npos ? mText.size() : n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = mText.size();
    while (n > 0 && IsSpace(mText[n - 1]))
        --n;
    mText.resize(n);
    return *this;
}

CString& CString::TrimRight(char target)
{
    size_t n = mText.size();
    while (n > 0 && mText[n - 1] == target)
        --n;
    mText.resize(n);
    return *this;
}

CString& CString::TrimRight(LPCTSTR targets)
{
    if (!targets || !*targets)
        return *this;
    size_t n = mText.find_last_not_of(targets);
    // n is the last character to keep, hence n + 1; with none to keep the string becomes empty.
    mText.resize(n == std::string::npos ? 0 : n + 1);
    return *this;
}

CString& CString::Trim()
{
    // Cutting the right end first leaves fewer bytes to move when the left end is erased.
    return TrimRight().TrimLeft();
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& ch : mText)
        if (ch == oldCh)
        {
            ch = newCh;
            ++count;
        }
    return count;
}

// Builds the result beside the old text, searching only the old text, so inserted text is not
// searched again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(LPCTSTR oldText, LPCTSTR newText)
{
    std::string from = Safe(oldText);
    // An empty pattern matches at every position without moving pos on, so the loop would not end.
    if (from.empty())
        return 0;
    std::string to = Safe(newText);
    std::string result;
    int count = 0;
    size_t pos = 0;
    for (;;)
    {
        size_t at = mText.find(from, pos);
        if (at == std::string::npos)
            break;
        result.append(mText, pos, at - pos);
        result += to;
        // Continues behind the match, so matches do not overlap.
        pos = at + from.size();
        ++count;
    }
    // Without a match the string is left untouched; otherwise the rest after the last match is
    // still to be added.
    if (count)
    {
        result.append(mText, pos, std::string::npos);
        mText.swap(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = mText.size();
    // std::remove only moves the kept bytes forward; erase then cuts off the leftover tail.
    mText.erase(std::remove(mText.begin(), mText.end(), ch), mText.end());
    return static_cast<int>(before - mText.size());
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    mText.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text)
{
    index = std::clamp(index, 0, GetLength());
    // The temporary copy allows text to point into this string.
    mText.insert(static_cast<size_t>(index), std::string(Safe(text)));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index becomes 0 but count stays whole: Delete(-1, 2) removes the first two bytes.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        mText.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

LPTSTR CString::GetBuffer(int minLength)
{
    // Only grows the string, filling with NULs, so ReleaseBuffer() can find the end of shorter
    // text written into it. The pointer is valid until the string next changes its storage.
    if (minLength > GetLength())
        mText.resize(static_cast<size_t>(minLength), '\0');
    return mText.data();
}

LPTSTR CString::GetBufferSetLength(int length)
{
    mText.resize(static_cast<size_t>(std::max(length, 0)), '\0');
    return mText.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // Needs a NUL after the written text; if the buffer was filled completely, the string's own
    // terminator serves.
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(mText.c_str()));
    // Can shorten but not lengthen, so a newLength beyond the buffer has no effect.
    mText.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadStringA(UINT id)
{
    // The whole entry, found along the resource chain (the program's table first).
    LPCSTR text = ::FindStringResource(nullptr, id, nullptr);
    if (!text)
        return FALSE;
    // Assigned only once the entry is found, so a failed lookup keeps the old text.
    mText = text;
    return TRUE;
}

namespace
{

// Shared body of the + operators: a picks a constructor and b an operator+=, so null text on
// either side counts as empty.
template <class A, class B>
CString Concatenated(const A& a, const B& b)
{
    CString result(a);
    result += b;
    return result;
}

} // namespace

CString operator+(const CString& a, const CString& b)
{
    return Concatenated(a, b);
}

CString operator+(const CString& a, LPCTSTR b)
{
    return Concatenated(a, b);
}

// Here a goes through the LPCTSTR constructor, so it may also be a resource id.
CString operator+(LPCTSTR a, const CString& b)
{
    return Concatenated(a, b);
}

CString operator+(const CString& a, char b)
{
    return Concatenated(a, b);
}

// The character becomes a string of length 1 before b is added.
CString operator+(char a, const CString& b)
{
    return Concatenated(a, b);
}
