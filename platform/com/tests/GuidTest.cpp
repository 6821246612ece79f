#include "com/Guid.h"
#include "com/ComError.h"
#include "com/TaskMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace
{
DEFINE_GUID(kSample, 0x52F3F833, 0x0B06, 0x4436, 0xAD, 0x59, 0x0D, 0x7D, 0xCE, 0x7A, 0xBE, 0x1F);

std::u16string Wide(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}
} // namespace

TEST(Guid, TextRoundTripsInUpperCaseAndParsesEitherCase)
{
    EXPECT_EQ(com::GuidToText(kSample), "{52F3F833-0B06-4436-AD59-0D7DCE7ABE1F}");
    GUID parsed{};
    ASSERT_TRUE(com::GuidFromText("{52f3f833-0b06-4436-ad59-0d7dce7abe1f}", &parsed));
    EXPECT_TRUE(IsEqualGUID(parsed, kSample));

    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), Wide("{52F3F833-0B06-4436-AD59-0D7DCE7ABE1F}"));
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0); // no room for the terminator

    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(text, &clsid), S_OK);
    EXPECT_EQ(clsid, kSample);
    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), std::u16string(text));
    CoTaskMemFree(allocated);
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTheNullGuid)
{
    const char* bad[] = {
        "52F3F833-0B06-4436-AD59-0D7DCE7ABE1F",    // no braces
        "{52F3F833-0B06-4436-AD59-0D7DCE7ABE1}",   // a digit short
        "{52F3F833-0B06-4436-AD59-0D7DCE7ABE1F0}", // a digit long
        "{52F3F833_0B06-4436-AD59-0D7DCE7ABE1F}",  // wrong separator
        "{52F3F83G-0B06-4436-AD59-0D7DCE7ABE1F}",  // not hex
        "{52F3F833-0B06-4436-AD59-0D7DCE7ABE1F ",  // no closing brace
        "",
    };
    for (const char* text : bad)
    {
        GUID guid = kSample;
        EXPECT_FALSE(com::GuidFromText(text, &guid)) << text;
        std::u16string wide = Wide(text);
        CLSID clsid = kSample;
        EXPECT_EQ(CLSIDFromString(wide.c_str(), &clsid), CO_E_CLASSSTRING) << text;
        EXPECT_EQ(clsid, GUID_NULL);
        IID iid = kSample;
        EXPECT_EQ(IIDFromString(wide.c_str(), &iid), E_INVALIDARG) << text;
        EXPECT_EQ(iid, GUID_NULL);
    }
    // A character outside ASCII never narrows into a digit.
    std::u16string wide = Wide("{52F3F833-0B06-4436-AD59-0D7DCE7ABE1F}");
    wide[1] = u'\u0135';
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(wide.c_str(), &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
    EXPECT_EQ(clsid, GUID_NULL);
}

TEST(Guid, HashesSpreadAndEqualGuidsHashAlike)
{
    std::unordered_set<GUID> set;
    GUID guid = kSample;
    for (int i = 0; i < 100; ++i)
    {
        guid.Data4[7] = uint8_t(i);
        set.insert(guid);
    }
    EXPECT_EQ(set.size(), 100u);
    EXPECT_EQ(std::hash<GUID>()(kSample), std::hash<GUID>()(GUID(kSample)));
}
