#include "com/OleAuto.h"
#include "com/UnknownImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Counts its references so a test sees what a VARIANT does with them.
DEFINE_GUID(IID_ICounted, 0x1D4E1F30, 0x2B0C, 0x4C61, 0x8E, 0x0A, 0x33, 0x71, 0x5A, 0x44, 0x21, 0x90);
struct ICounted : IUnknown
{
};
} // namespace
DECLARE_INTERFACE_ID(ICounted, IID_ICounted);
namespace
{
class CCounted : public CUnknownImpl<ICounted>
{
public:
    explicit CCounted(bool* destroyed) : mDestroyed(destroyed) {}
    ~CCounted() override { *mDestroyed = true; }

private:
    bool* mDestroyed;
};
} // namespace

TEST(OleAuto, StringsKeepTheirLengthIncludingZerosAndEndInATerminator)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR text = SysAllocString(u"FriendlyName");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 12u);
    EXPECT_EQ(SysStringByteLen(text), 24u);
    EXPECT_EQ(std::u16string(text), u"FriendlyName");
    SysFreeString(text);

    const OLECHAR withZero[] = {u'a', 0, u'b'};
    BSTR counted = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(counted), 3u);
    EXPECT_EQ(counted[1], 0);
    EXPECT_EQ(counted[2], u'b');
    EXPECT_EQ(counted[3], 0);
    SysFreeString(counted);

    BSTR blank = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(std::memcmp(blank, u"\0\0\0\0", 8), 0);
    SysFreeString(blank);

    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    EXPECT_EQ(std::memcmp(odd, "abc\0\0", 5), 0);
    SysFreeString(odd);
}

TEST(OleAuto, VariantsOwnTheirStringOrReferenceAndCopiesAreDeep)
{
    bool destroyed = false;
    auto* object = new CCounted(&destroyed);

    VARIANT unknown;
    VariantInit(&unknown);
    EXPECT_EQ(unknown.vt, VT_EMPTY);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = object; // the variant takes the creation reference

    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK);
    EXPECT_EQ(copy.punkVal, object);
    EXPECT_EQ(VariantClear(&unknown), S_OK);
    EXPECT_EQ(unknown.vt, VT_EMPTY);
    EXPECT_FALSE(destroyed); // the copy still holds one
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_TRUE(destroyed);

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"Cinepak Codec by Radius");
    VARIANT textCopy;
    VariantInit(&textCopy);
    ASSERT_EQ(VariantCopy(&textCopy, &text), S_OK);
    EXPECT_NE(textCopy.bstrVal, text.bstrVal);
    EXPECT_EQ(std::u16string(textCopy.bstrVal), u"Cinepak Codec by Radius");
    VariantClear(&text);
    VariantClear(&textCopy);

    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantCopy(&copy, &bad), DISP_E_BADVARTYPE);
}
