/*
 * Checks the string class from construction through formatting, searching, editing and raw buffer
 * access to loading texts from a resource table. Many tests edit one string in sequence, so an
 * expected value depends on all the steps above it. Index arguments outside the text are clamped
 * or refused, and several edits report a count or the new length, which the tests check together
 * with the text.
 */
#include "ui/afx/String.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

TEST(AfxString, ConstructionAndConversion)
{
    EXPECT_TRUE(CString().IsEmpty());
    // The cast picks the text constructor; a null pointer gives an empty string.
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', 0).IsEmpty());
    // UTF-16 input that needs one, two, three and four bytes in UTF-8. The last two units before
    // the terminator are a surrogate pair and must become one four-byte character.
    const char16_t wide[] = {u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0};
    EXPECT_EQ(CString(reinterpret_cast<LPCWSTR>(wide)), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    CString text("hello");
    LPCTSTR raw = text;
    EXPECT_STREQ(raw, "hello");
    EXPECT_EQ(text.GetLength(), 5);
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(text), "");
}

TEST(AfxString, AssignmentFromItsOwnText)
{
    CString text("abcdef");
    // The source points into the string's own text, so the assignment must not overwrite or
    // release it before copying.
    text = static_cast<LPCTSTR>(text) + 2;
    EXPECT_EQ(text, "cdef");
    // Appending may need a larger buffer while the source still points into the old one.
    text += static_cast<LPCTSTR>(text);
    EXPECT_EQ(text, "cdefcdef");
}

TEST(AfxString, CharacterAccess)
{
    CString text("abc");
    EXPECT_EQ(text.GetAt(1), 'b');
    EXPECT_EQ(text[2], 'c');
    text.SetAt(0, 'X');
    EXPECT_EQ(text, "Xbc");
    // Out of range neither reads nor writes beyond the string.
    EXPECT_EQ(text.GetAt(3), '\0');
    EXPECT_EQ(text.GetAt(-1), '\0');
    text.SetAt(3, 'Y');
    text.SetAt(-1, 'Y');
    EXPECT_EQ(text, "Xbc");
}

TEST(AfxString, ConcatenationAndComparison)
{
    CString a("ab");
    EXPECT_EQ(a + "cd", "abcd");
    EXPECT_EQ("cd" + a, "cdab");
    EXPECT_EQ(a + 'z', "abz");
    EXPECT_EQ('z' + a, "zab");
    EXPECT_EQ(a + CString("x"), "abx");
    a += 'c';
    a += CString("d");
    a += "e";
    EXPECT_EQ(a, "abcde");

    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("b" > CString("a"));
    EXPECT_TRUE(CString("a") <= "a");
    EXPECT_TRUE(CString("a") != "A");
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("abd").Compare("abc"), 0);
    EXPECT_EQ(CString("Video.AVI").CompareNoCase("video.avi"), 0);
    // Byte order would put 'B' (0x42) before 'a' (0x61); ignoring case reverses that.
    EXPECT_LT(CString("a").CompareNoCase("B"), 0);
    EXPECT_GT(CString("ab").CompareNoCase("A"), 0);
}

TEST(AfxString, FormatFollowsPrintf)
{
    CString text;
    text.Format("%d.%d.%d", 1, 0, 17);
    EXPECT_EQ(text, "1.0.17");
    CString name("clip");
    // The string object itself is passed for %s, without a cast. 2.25 lies exactly between 2.2 and
    // 2.3 and rounds to the even digit, then zeros pad it to five characters.
    text.Format("%s-%05.1f-%c-%lu", name, 2.25, 'q', 7ul);
    EXPECT_EQ(text, "clip-002.2-q-7");
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
    // Long enough to show that the result is not cut to a small fixed buffer: 5000 characters plus
    // the two brackets.
    std::string longText(5000, 'z');
    text.Format("<%s>", longText.c_str());
    EXPECT_EQ(text.GetLength(), 5002);
    text.AppendFormat("%d", 42);
    EXPECT_EQ(text.Right(3), ">42");
}

TEST(AfxString, Searching)
{
    CString text("C:/media/clip.avi");
    EXPECT_EQ(text.Find('/'), 2);
    // The search begins at the given index, so starting at 3 skips the slash at 2, and the result
    // still counts from the start of the text.
    EXPECT_EQ(text.Find('/', 3), 8);
    EXPECT_EQ(text.Find("clip"), 9);
    EXPECT_EQ(text.Find("clip", 10), -1);
    EXPECT_EQ(text.Find('C', 100), -1);
    // The text has 17 characters. An empty search text matches at any valid start, the end
    // included, but not beyond it.
    EXPECT_EQ(text.Find("", 17), 17);
    EXPECT_EQ(text.Find("", 18), -1);
    EXPECT_EQ(text.ReverseFind('/'), 8);
    EXPECT_EQ(text.ReverseFind('#'), -1);
    // Takes the first position holding any character of the set: the slash at 2 comes before the
    // dot at 13.
    EXPECT_EQ(text.FindOneOf("./"), 2);
    EXPECT_EQ(text.FindOneOf("#"), -1);
}

TEST(AfxString, ExtractionClampsToTheString)
{
    // Negative starts count as 0 and keep their count, so Mid(-3, 2) gives "ab". Negative counts
    // give nothing, and counts that are too large stop at the end. The Span calls take the leading
    // run of characters in, or not in, the set.
    const CString text("abcdef");
    struct Case
    {
        CString got;
        const char* want;
    } cases[] = {
        {text.Mid(2), "cdef"},
        {text.Mid(2, 2), "cd"},
        {text.Mid(-3, 2), "ab"},
        {text.Mid(4, 100), "ef"},
        {text.Mid(10), ""},
        {text.Mid(1, -1), ""},
        {text.Left(3), "abc"},
        {text.Left(-1), ""},
        {text.Left(99), "abcdef"},
        {text.Right(2), "ef"},
        {text.Right(99), "abcdef"},
        {text.Right(-2), ""},
        {text.SpanIncluding("cba"), "abc"},
        {text.SpanExcluding("d"), "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(AfxString, CaseChangesTouchAsciiOnly)
{
    // A UTF-8 locale must not change how bytes of multi-byte characters are treated.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Only the plain letters may change: the two-byte characters C3 A9 and C3 89 keep their bytes
    // and so their case.
    CString text("Caf\xC3\xA9 \xC3\x89T\xC3\x89");
    text.MakeUpper();
    EXPECT_EQ(text, "CAF\xC3\xA9 \xC3\x89T\xC3\x89");
    text.MakeLower();
    EXPECT_EQ(text, "caf\xC3\xA9 \xC3\x89t\xC3\x89");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(AfxString, Trimming)
{
    EXPECT_EQ(CString(" \t a b \r\n").TrimLeft(), "a b \r\n");
    EXPECT_EQ(CString(" \t a b \r\n").TrimRight(), " \t a b");
    EXPECT_EQ(CString("  x  ").Trim(), "x");
    EXPECT_EQ(CString("   ").TrimLeft(), "");
    EXPECT_EQ(CString("   ").TrimRight(), "");
    EXPECT_EQ(CString("xxaxx").TrimLeft('x'), "axx");
    EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
    // The argument is a set of characters, not a suffix: '-' and then '/' are removed, and
    // trimming stops at 'a'.
    EXPECT_EQ(CString("/-a/-").TrimRight("-/"), "/-a");
    EXPECT_EQ(CString("/-a/-").TrimLeft("-/"), "a/-");
    EXPECT_EQ(CString("//").TrimRight("/"), "");
}

TEST(AfxString, ReplaceRemoveInsertDelete)
{
    CString text("a.b.c");
    // Returns the number of replacements made.
    EXPECT_EQ(text.Replace('.', '/'), 2);
    EXPECT_EQ(text, "a/b/c");
    EXPECT_EQ(text.Replace("/", "::"), 2);
    EXPECT_EQ(text, "a::b::c");
    EXPECT_EQ(text.Replace("::", ""), 2);
    EXPECT_EQ(text, "abc");
    // An empty search text matches nothing here, which also avoids an endless search.
    EXPECT_EQ(text.Replace("", "x"), 0);
    EXPECT_EQ(text.Replace("q", "x"), 0);
    // Replacing with a text that contains the old text does not loop.
    EXPECT_EQ(text.Replace("b", "bb"), 1);
    EXPECT_EQ(text, "abbc");

    EXPECT_EQ(text.Remove('b'), 2);
    EXPECT_EQ(text, "ac");
    // Returns the new length. An index past the end appends, and a negative one inserts at the
    // front.
    EXPECT_EQ(text.Insert(1, 'b'), 3);
    EXPECT_EQ(text.Insert(99, "de"), 5);
    EXPECT_EQ(text.Insert(-4, ">"), 6);
    EXPECT_EQ(text, ">abcde");
    // One character is deleted by default, and the new length is returned. A count that is too
    // large stops at the end; a start past the end or a count of 0 changes nothing.
    EXPECT_EQ(text.Delete(0), 5);
    EXPECT_EQ(text.Delete(3, 99), 3);
    EXPECT_EQ(text.Delete(7, 1), 3);
    EXPECT_EQ(text.Delete(1, 0), 3);
    EXPECT_EQ(text, "abc");
}

TEST(AfxString, BufferAccess)
{
    CString text("abc");
    // Asks for room to write 260 characters directly. ReleaseBuffer must follow the write, because
    // the string does not know its new length until then.
    char* buffer = text.GetBuffer(260);
    std::strcpy(buffer, "/home/user/clip.avi");
    text.ReleaseBuffer();
    EXPECT_EQ(text, "/home/user/clip.avi");
    EXPECT_EQ(text.GetLength(), 19);

    // A buffer smaller than the text keeps the text.
    buffer = text.GetBuffer(0);
    EXPECT_STREQ(buffer, "/home/user/clip.avi");
    // An explicit length cuts the text there instead of looking for the terminator.
    text.ReleaseBuffer(5);
    EXPECT_EQ(text, "/home");

    // Shortens the text to "/ho" before its first character is replaced.
    buffer = text.GetBufferSetLength(3);
    buffer[0] = 'x';
    text.ReleaseBuffer();
    EXPECT_EQ(text, "xho");

    // Raw bytes with an embedded NUL end at the NUL.
    buffer = text.GetBuffer(8);
    // Copies eight bytes with no terminator at the end; the NUL at index 2 decides the length.
    std::memcpy(buffer, "ab\0cdefg", 8);
    text.ReleaseBuffer();
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(text.GetLength(), 2);
}

namespace
{
// The second entry is empty on purpose: LoadString must tell an entry with no text, which
// succeeds, from an unknown id, which fails.
const SStringEntry kStrings[] = {{41001, "Converting %s..."}, {41002, ""}};
const SResourceTable kStringTable = {"afxstringtests", nullptr, 0,       nullptr, 0,       kStrings, 2,
                                     nullptr,          0,       nullptr, 0,       nullptr, 0};
} // namespace

TEST(AfxString, LoadStringFindsEntriesAlongTheResourceChain)
{
    // Makes the table's entries visible to lookups until the module is unregistered at the end of
    // the test.
    HINSTANCE module = RegisterResourceModule(&kStringTable, FALSE);
    CString text("unchanged");
    // A failed load leaves the previous text in place.
    EXPECT_FALSE(text.LoadString(41999));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(text.LoadString(41001));
    EXPECT_EQ(text, "Converting %s...");
    EXPECT_TRUE(text.LoadString(41002));
    EXPECT_TRUE(text.IsEmpty());
    // A resource id in place of a text loads the entry.
    EXPECT_EQ(CString(MAKEINTRESOURCE(41001)), "Converting %s...");
    EXPECT_TRUE(CString(MAKEINTRESOURCE(41999)).IsEmpty());
    // After this the same id is no longer found, so the table does not leak into other tests.
    UnregisterResourceModule(module);
    EXPECT_FALSE(text.LoadString(41001));
}
