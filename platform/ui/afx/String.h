#pragma once

// CString: the framework's multi-byte string (UTF-8 here). Lengths and indexes count bytes.

#include "ui/Export.h"
#include "win32/Types.h"

#include <cstdarg>
#include <string>
#include <type_traits>

class CString;

namespace afxdetail
{
// Format arguments pass through a C variadic call; a CString argument is handed on as its text, so
// Format("%s", text) works as it does with the framework's string.
template <typename T>
inline decltype(auto) FormatArg(const T& value)
{
    if constexpr (std::is_same_v<T, CString>)
        return static_cast<LPCTSTR>(value);
    else
        return value;
}
} // namespace afxdetail

class UI_API CString
{
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    // A pointer below 0x10000 is a string resource id (MAKEINTRESOURCE), as the framework accepts it.
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    CString(const unsigned char* text);
    CString(char ch, int repeat = 1);
    // UTF-16 text (COM and DirectShow) becomes UTF-8.
    explicit CString(LPCWSTR text);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCTSTR text);
    CString& operator=(const unsigned char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(mText.size()); }
    BOOL IsEmpty() const { return mText.empty(); }
    void Empty() { mText.clear(); }

    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }

    operator LPCTSTR() const { return mText.c_str(); }
    LPCTSTR GetString() const { return mText.c_str(); }

    CString& operator+=(const CString& other);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(char ch);
    void Append(LPCTSTR text) { *this += text; }
    void AppendChar(char ch) { *this += ch; }

    // strcmp order (<0, 0, >0); CompareNoCase folds ASCII letters only, as the C locale does.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    // printf semantics, always (stored numbers go through win32's C-locale helpers).
    template <typename... Args>
    void Format(LPCTSTR format, const Args&... args)
    {
        FormatRaw(format, afxdetail::FormatArg(args)...);
    }
    template <typename... Args>
    void AppendFormat(LPCTSTR format, const Args&... args)
    {
        CString tail;
        tail.FormatRaw(format, afxdetail::FormatArg(args)...);
        *this += tail;
    }
    void FormatV(LPCTSTR format, va_list args);

    // -1 when absent or when start lies beyond the end.
    int Find(char ch, int start = 0) const;
    int Find(LPCTSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCTSTR charSet) const;

    // Counts and positions are clamped to the string, as the framework does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCTSTR charSet) const;
    CString SpanExcluding(LPCTSTR charSet) const;

    // ASCII letters only: bytes of multi-byte characters stay as they are.
    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(LPCTSTR targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(LPCTSTR targets);
    CString& Trim();

    // Return the number of replaced or removed occurrences.
    int Replace(char oldCh, char newCh);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(char ch);
    // Return the new length.
    int Insert(int index, char ch);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    // The buffer holds at least minLength characters and a NUL. Until ReleaseBuffer the string's length
    // is the buffer's; ReleaseBuffer(-1) takes the length up to the first NUL.
    LPTSTR GetBuffer(int minLength = 0);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void FreeExtra() { mText.shrink_to_fit(); }

    // Loads string table entry id along the resource chain; FALSE (and the string unchanged) if none.
    // The window layer's headers name it LoadStringA, as they name LoadString itself; both spellings
    // reach the one function whichever header came first.
    BOOL LoadStringA(UINT id);
#ifndef LoadString
    BOOL LoadString(UINT id)
    {
        return LoadStringA(id);
    }
#endif

    const std::string& Str() const
    {
        return mText;
    }

    friend UI_API CString operator+(const CString& a, const CString& b);
    friend UI_API CString operator+(const CString& a, LPCTSTR b);
    friend UI_API CString operator+(LPCTSTR a, const CString& b);
    friend UI_API CString operator+(const CString& a, char b);
    friend UI_API CString operator+(char a, const CString& b);

private:
    void FormatRaw(LPCTSTR format, ...);

    std::string mText;
};

inline bool operator==(const CString& a, const CString& b)
{
    return a.Str() == b.Str();
}
inline bool operator==(const CString& a, LPCTSTR b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(LPCTSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
inline bool operator!=(const CString& a, LPCTSTR b)
{
    return !(a == b);
}
inline bool operator!=(LPCTSTR a, const CString& b)
{
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, LPCTSTR b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(LPCTSTR a, const CString& b)
{
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, LPCTSTR b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(LPCTSTR a, const CString& b)
{
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, LPCTSTR b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(LPCTSTR a, const CString& b)
{
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, LPCTSTR b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(LPCTSTR a, const CString& b)
{
    return b.Compare(a) <= 0;
}
