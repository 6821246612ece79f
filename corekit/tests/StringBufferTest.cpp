#include "corekit/StringBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Puts the ring's next free byte at an offset, as if that much of it were in use.
void UseRing(int used)
{
    UStringBuffer::Initialize();
    UStringBuffer::sCurrentPtr = UStringBuffer::sBuffer + used;
}

int Offset(const char* p)
{
    return static_cast<int>(p - UStringBuffer::sBuffer);
}
} // namespace

TEST(StringBuffer, ReserveWrapsWhenTheRequestReachesTheEnd)
{
    struct Case
    {
        int used;
        unsigned short n;
        int handedOut;
        int nextFree;
    } cases[] = {
        {950, 73, 950, 1023}, // 1023 lies before the end
        {950, 74, 0, 74},     // 1024 does not
        {950, 100, 0, 100},   {0, 1023, 0, 1023}, {0, 1024, 0, 1024},
        {10, 2000, 0, 0}, // above the ring's size: the whole ring, the next request starts over
    };
    for (const Case& c : cases)
    {
        UseRing(c.used);
        char* p = UStringBuffer::Reserve(c.n);
        EXPECT_EQ(Offset(p), c.handedOut) << c.used << "+" << c.n;
        EXPECT_EQ(Offset(UStringBuffer::sCurrentPtr), c.nextFree) << c.used << "+" << c.n;
    }
}

TEST(StringBuffer, TextCopiesAndALongTextIsCutToTheRing)
{
    UseRing(0);
    char* a = UStringBuffer::Text("first");
    char* b = UStringBuffer::Text(-1234);
    EXPECT_STREQ(a, "first");
    EXPECT_STREQ(b, "-1234");
    EXPECT_EQ(Offset(b), 6);
    EXPECT_EQ(Offset(UStringBuffer::sCurrentPtr), 6 + 128);
    EXPECT_STREQ(UStringBuffer::Text(static_cast<const char*>(nullptr)), "");

    const std::string big(2000, 'q');
    char* cut = UStringBuffer::Text(big.c_str());
    EXPECT_EQ(cut, UStringBuffer::sBuffer);
    EXPECT_EQ(std::string(cut), big.substr(0, 1023));

    // 70000 + 1 does not fit an unsigned short: still the whole ring, not a tiny piece.
    const std::string huge(70000, 'z');
    EXPECT_EQ(std::string(UStringBuffer::Text(huge.c_str())), huge.substr(0, 1023));
}

TEST(StringBuffer, WideRoundTripKeepsNonAsciiText)
{
    UseRing(3); // an odd offset: the wide piece must still be aligned for UTF-16 units
    const char* text = "Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC \xF0\x9F\x8E\xAC"; // Grüße € 🎬
    WCHAR* wide = UStringBuffer::ToWide(text);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % alignof(WCHAR), 0u);
    const std::u16string expected = u"Gr\u00FC\u00DFe \u20AC \U0001F3AC";
    EXPECT_EQ(std::u16string(wide), expected);
    EXPECT_STREQ(UStringBuffer::ToMultiByte(wide), text);
    EXPECT_STREQ(UStringBuffer::ToMultiByte(u""), "");
}

TEST(StringBuffer, ConversionsCutToFitTheRingAtCharacterBoundaries)
{
    UseRing(0);
    // 600 two-byte characters: 1200 bytes of UTF-8, more than the ring.
    std::u16string wide(600, u'\u00E9');
    const std::string narrow = UStringBuffer::ToMultiByte(wide.c_str());
    EXPECT_EQ(narrow.size(), 1022u); // 511 whole characters; the 512th would leave no room for the zero
    for (size_t i = 0; i < narrow.size(); i += 2)
        ASSERT_EQ(narrow.substr(i, 2), "\xC3\xA9");

    const std::string longText(800, 'w');
    const std::u16string back = UStringBuffer::ToWide(longText.c_str());
    EXPECT_EQ(back, std::u16string(511, u'w'));

    // A cut never leaves half of a surrogate pair.
    std::string emoji;
    for (int i = 0; i < 300; ++i)
        emoji += "\xF0\x9F\x8E\xAC";
    const std::u16string cutPairs = UStringBuffer::ToWide(emoji.c_str());
    EXPECT_EQ(cutPairs.size(), 510u);
    EXPECT_TRUE(cutPairs.back() >= 0xDC00 && cutPairs.back() <= 0xDFFF);
}
