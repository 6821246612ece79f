#include "win32/Text.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
std::u16string ToWide(const std::string& s, DWORD flags = 0, int* result = nullptr)
{
    const int n = MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (result)
        *result = n;
    std::u16string out(n > 0 ? n : 0, u'\0');
    if (n > 0)
    {
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), out.data(), n),
                  n);
    }
    return out;
}
} // namespace

TEST(Text, SizeQueryTerminatorAndBufferTooSmall)
{
    // -1 converts the terminator too and counts it.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
    WCHAR wide[8] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "h\xC3\xA9", -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"h\u00E9");

    // An explicit length converts exactly those bytes, without a terminator.
    WCHAR two[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 2, two, 4), 2);
    EXPECT_EQ(two[2], u'x');

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, two, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    char narrow[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"h\u00E9", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"h\u00E9", -1, narrow, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(narrow, "h\xC3\xA9");
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9", -1, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Text, BadArgumentsFail)
{
    WCHAR wide[4];
    char narrow[4];
    BOOL used = FALSE;
    struct Case
    {
        const char* what;
        std::function<int()> call;
        DWORD error;
    } cases[] = {
        {"null source", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"zero length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null buffer", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -1, nullptr, 4); },
         ERROR_INVALID_PARAMETER},
        {"code page", [&] { return MultiByteToWideChar(1252, 0, "a", -1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"flags", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", -1, wide, 4); },
         ERROR_INVALID_FLAGS},
        {"default char with UTF-8",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -1, narrow, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"used flag with UTF-8",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -1, narrow, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"null wide source",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, narrow, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
    {
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(Text, IllFormedInputIsReplacedOrRefused)
{
    struct Case
    {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},       // a byte that never starts a character
        {"\xC3", u"\uFFFD"}, // cut short at the end
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},                                      // a maximal subpart is one replacement
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong forms are refused byte by byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF0\x9F\x8E\xAC", u"\U0001F3AC"},               // a pair
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWide(c.in), c.out) << c.in;

    int result = -1;
    SetLastError(0);
    ToWide("a\xFF", MB_ERR_INVALID_CHARS, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    // A lone surrogate becomes U+FFFD, or the ANSI default character, or a failure when asked.
    const WCHAR lone[] = {u'a', 0xD800, u'b', 0};
    char narrow[16];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, narrow, 16, nullptr, nullptr), 6);
    EXPECT_STREQ(narrow, "a\xEF\xBF\xBD"
                         "b");
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, lone, -1, narrow, 16, "?", &used), 4);
    EXPECT_STREQ(narrow, "a?b");
    EXPECT_TRUE(used);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, narrow, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}
