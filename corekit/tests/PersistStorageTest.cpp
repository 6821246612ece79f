/*
 * Checks how CPersistStorage turns values into bytes and back, and what a load delivers once the
 * bytes run out. Values go in through Save and are then either inspected as stored bytes through
 * GetData or read again through Load; Stored, Raw and Substituted convert between the stored bytes
 * and the bytes before substitution. Loads have to repeat the order and types of the saves,
 * because the byte forms carry no type tags. A separate test covers the byte reversal in
 * UByteSwapper.
 */
#include "corekit/PersistStorage.h"
#include "corekit/ByteSwapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes Stored(CPersistStorage& s)
{
    ULONG size = 0;
    unsigned char* data = s.GetData(size);
    return data ? Bytes(data, data + size) : Bytes();
}

// The bytes before substitution.
Bytes Raw(CPersistStorage& s)
{
    Bytes out = Stored(s);
    for (unsigned char& b : out)
        b = CPersistStorage::sLoadLookup[b];
    return out;
}

Bytes Substituted(const Bytes& raw)
{
    Bytes out = raw;
    for (unsigned char& b : out)
        b = CPersistStorage::sSaveLookup[b];
    return out;
}
} // namespace

TEST(PersistStorage, PermutationIsFixedAndItsInverseIsBuiltAtLoad)
{
    EXPECT_TRUE(CPersistStorage::sInitialized);
    int fixedPoints = 0;
    // The round trip can hold for all 256 values only if no two of them share a substitute, so the
    // loop also proves that sSaveLookup is a permutation. fixedPoints counts bytes that map to
    // themselves; there must be none.
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ(CPersistStorage::sLoadLookup[CPersistStorage::sSaveLookup[i]], i);
        fixedPoints += CPersistStorage::sSaveLookup[i] == i;
    }
    EXPECT_EQ(fixedPoints, 0);
    // Stored files depend on these values: they never change.
    EXPECT_EQ(CPersistStorage::sSaveLookup[0x00], 0x03);
    EXPECT_EQ(CPersistStorage::sSaveLookup[0x01], 0x09);
    EXPECT_EQ(CPersistStorage::sSaveLookup[0x03], 0x63);
    EXPECT_EQ(CPersistStorage::sSaveLookup[0xE8], 0x10);
    EXPECT_EQ(CPersistStorage::sSaveLookup[0xFF], 0x46);
    // 1000 is 0x000003E8, so the raw bytes 00 00 03 E8 pass one by one through the table entries
    // checked above and come out as 03 03 63 10.
    CPersistStorage s;
    s.Save(static_cast<LONG>(1000));
    EXPECT_EQ(Stored(s), (Bytes{0x03, 0x03, 0x63, 0x10}));
}

TEST(PersistStorage, ValueForms)
{
    CHandle block;
    const unsigned char three[] = {1, 2, 3};
    block.Append(three, 3);
    // The raw column is the form before substitution. Integers go out high byte first, while float
    // and double go out low byte first, 1.0 as six zeros, F0, 3F. Text carries a 4-byte length
    // that counts its terminating zero, so "abc" has length 4 and empty text length 1. A block's
    // size counts only its bytes, and Save(three, 3) writes no size at all.
    struct Case
    {
        const char* what;
        std::function<void(CPersistStorage&)> save;
        Bytes raw;
    } cases[] = {
        {"long 1000", [](CPersistStorage& s) { s.Save(static_cast<LONG>(1000)); }, {0x00, 0x00, 0x03, 0xE8}},
        {"long -2", [](CPersistStorage& s) { s.Save(static_cast<LONG>(-2)); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"unsigned long",
         [](CPersistStorage& s) { s.Save(static_cast<ULONG>(0xDEADBEEF)); },
         {0xDE, 0xAD, 0xBE, 0xEF}},
        {"short -2", [](CPersistStorage& s) { s.Save(static_cast<SHORT>(-2)); }, {0xFF, 0xFE}},
        {"unsigned short", [](CPersistStorage& s) { s.Save(static_cast<USHORT>(0x1234)); }, {0x12, 0x34}},
        {"double 1.0", [](CPersistStorage& s) { s.Save(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"float 1.0", [](CPersistStorage& s) { s.Save(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"bool", [](CPersistStorage& s) { s.Save(true), s.Save(false); }, {0x01, 0x00}},
        {"char",
         [](CPersistStorage& s) { s.Save('x'), s.Save(static_cast<unsigned char>(0xFE)); },
         {0x78, 0xFE}},
        {"text abc", [](CPersistStorage& s) { s.Save("abc"); }, {0, 0, 0, 4, 'a', 'b', 'c', 0}},
        {"empty text", [](CPersistStorage& s) { s.Save(""); }, {0, 0, 0, 1, 0}},
        {"empty block", [](CPersistStorage& s) { s.Save(CHandle()); }, {0, 0, 0, 0}},
        {"block", [&](CPersistStorage& s) { s.Save(block); }, {0, 0, 0, 3, 1, 2, 3}},
        {"raw bytes", [&](CPersistStorage& s) { s.Save(three, 3); }, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        CPersistStorage s;
        c.save(s);
        EXPECT_EQ(Raw(s), c.raw) << c.what;
        EXPECT_EQ(Stored(s), Substituted(c.raw)) << c.what;
    }
}

TEST(PersistStorage, AnyValueSequenceRoundTrips)
{
    using Value = std::variant<LONG, ULONG, SHORT, USHORT, bool, char, unsigned char, float, double,
                               std::string, Bytes>;
    std::mt19937 random(20261221);
    // Edge values come first. The text literal is split before its last letter because a hex
    // escape takes in all hex digits that follow it, so \x9F would otherwise swallow the e.
    std::vector<Value> values = {std::numeric_limits<LONG>::min(),
                                 std::numeric_limits<ULONG>::max(),
                                 std::numeric_limits<SHORT>::min(),
                                 static_cast<USHORT>(0xFFFF),
                                 -0.0,
                                 std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::string("Gr\xC3\xBC\xC3\x9F"
                                             "e"),
                                 std::string(),
                                 Bytes()};
    for (int i = 0; i < 2000; ++i)
    {
        const ULONG r = random();
        switch (random() % 11)
        {
            case 0:
                values.emplace_back(static_cast<LONG>(r));
                break;
            case 1:
                values.emplace_back(r);
                break;
            case 2:
                values.emplace_back(static_cast<SHORT>(r));
                break;
            case 3:
                values.emplace_back(static_cast<USHORT>(r));
                break;
            case 4:
                values.emplace_back(static_cast<bool>(r & 1));
                break;
            case 5:
                values.emplace_back(static_cast<char>(r));
                break;
            case 6:
                values.emplace_back(static_cast<unsigned char>(r));
                break;
            case 7:
                values.emplace_back(static_cast<float>(static_cast<LONG>(r)) / 7.0f);
                break;
            case 8:
                values.emplace_back(static_cast<double>(r) * 1e-3 - 1e6);
                break;
            case 9:
            {
                // Lengths run from 0 to 39, so the 64-byte buffer of the load below cuts none of
                // them. Characters run from 1 to 255: the text is saved through c_str(), where an
                // embedded zero would end it early.
                std::string t(r % 40, 'a');
                for (char& ch : t)
                    ch = static_cast<char>(1 + random() % 255);
                values.emplace_back(t);
                break;
            }
            default:
            {
                Bytes b(r % 300);
                for (unsigned char& ch : b)
                    ch = static_cast<unsigned char>(random());
                values.emplace_back(b);
                break;
            }
        }
    }

    CPersistStorage out;
    for (const Value& v : values)
    {
        std::visit(
            [&](const auto& x)
            {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>)
                    out.Save(x.c_str());
                else if constexpr (std::is_same_v<T, Bytes>)
                {
                    CHandle h;
                    h.Append(x.data(), static_cast<ULONG>(x.size()));
                    out.Save(h);
                }
                else
                    out.Save(x);
            },
            v);
    }

    // Through the stored bytes, as a file would carry them.
    ULONG size = 0;
    const unsigned char* data = out.GetData(size);
    CPersistStorage in;
    in.SetData(data, size);
    for (size_t i = 0; i < values.size(); ++i)
    {
        std::visit(
            [&](const auto& expected)
            {
                using T = std::decay_t<decltype(expected)>;
                if constexpr (std::is_same_v<T, std::string>)
                {
                    char text[64];
                    in.Load(text);
                    EXPECT_EQ(std::string(text), expected) << i;
                }
                else if constexpr (std::is_same_v<T, Bytes>)
                {
                    CHandle h;
                    in.Load(h);
                    EXPECT_EQ(Bytes(h.GetBuffer(), h.GetBuffer() + h.GetSize()), expected) << i;
                }
                else
                {
                    T got{};
                    in.Load(got);
                    // Compares bits, not values: with == a lost sign of -0.0 would go unnoticed.
                    EXPECT_EQ(std::memcmp(&got, &expected, sizeof(T)), 0) << i;
                }
            },
            values[i]);
    }
    EXPECT_TRUE(in.IsLoadComplete());
    bool beyond = true;
    in.Load(beyond);
    EXPECT_FALSE(beyond);
}

TEST(PersistStorage, ReadsBeyondTheEndDeliverZeros)
{
    CPersistStorage s;
    s.Save(static_cast<SHORT>(0x0102));
    // Two bytes are stored and four are asked for. The load gives 0, not a partial 0x0102, and the
    // bool after it is false although the first stored byte is 01: a failed read does not hand the
    // leftover bytes to the next one.
    LONG l = 99;
    s.Load(l);
    EXPECT_EQ(l, 0);
    EXPECT_FALSE(s.IsLoadComplete());
    bool b = true;
    s.Load(b);
    EXPECT_FALSE(b);

    s.ResetLoad(true);
    SHORT again = 0;
    s.Load(again);
    EXPECT_EQ(again, 0x0102);
    EXPECT_TRUE(s.IsLoadComplete());

    // A stored length or size beyond the bytes that remain: empty, and at the end.
    CPersistStorage t;
    // The length claims 50 bytes, but only the four 0x41 follow. The load must replace "keep" with
    // empty text, and rest must be 0, not 0x41, since a bad length ends the reading.
    t.Save(static_cast<ULONG>(50));
    t.Save(static_cast<ULONG>(0x41414141));
    char text[8] = "keep";
    t.Load(text);
    EXPECT_STREQ(text, "");
    unsigned char rest = 7;
    t.Load(rest);
    EXPECT_EQ(rest, 0);

    CPersistStorage u;
    // Taken as a signed 32-bit number this size would be -16, which a signed comparison with the
    // remaining bytes would accept. h starts with two bytes to show that the failed load empties
    // it.
    u.Save(static_cast<ULONG>(0xFFFFFFF0));
    CHandle h;
    const unsigned char junk[] = {9, 9};
    h.Append(junk, 2);
    u.Load(h);
    EXPECT_EQ(h.GetSize(), 0u);

    CPersistStorage empty;
    double d = 5;
    empty.Load(d);
    EXPECT_EQ(d, 0.0);
}

TEST(PersistStorage, TextLoadIsBoundedAndStaysInStep)
{
    CPersistStorage s;
    s.Save("hello world");
    s.Save(static_cast<LONG>(77));
    s.Save("fits");
    s.Save(static_cast<LONG>(78));

    // "hello world" takes 12 bytes with its zero. The load keeps five characters, ends them in the
    // sixth place and still moves past all 12 bytes; otherwise next would be read from the rest of
    // the text. The fill of 'x' makes a missing terminator show.
    char small[6];
    std::memset(small, 'x', sizeof(small));
    s.Load(small);
    EXPECT_STREQ(small, "hello");
    LONG next = 0;
    s.Load(next);
    EXPECT_EQ(next, 77);

    char exact[5];
    s.LoadText(exact, sizeof(exact));
    EXPECT_STREQ(exact, "fits");
    s.Load(next);
    EXPECT_EQ(next, 78);

    // A stored text without its zero still comes back terminated.
    CPersistStorage raw;
    raw.Save(static_cast<ULONG>(3));
    const unsigned char abc[] = {'a', 'b', 'c'};
    raw.Save(abc, 3);
    char text[16];
    std::memset(text, 'x', sizeof(text));
    raw.Load(text);
    EXPECT_STREQ(text, "abc");
}

TEST(PersistStorage, AbandonedLoadReadsNothingMore)
{
    CPersistStorage s;
    s.Save(static_cast<LONG>(1));
    s.Save(static_cast<LONG>(2));
    LONG v = 0;
    s.Load(v);
    // The value 2 is still unread and 3 is added afterwards, yet the next load gives 0: saving
    // does not reopen an abandoned load, only the reset does.
    s.AbandonLoad();
    EXPECT_FALSE(s.IsLoadComplete());
    s.Save(static_cast<LONG>(3));
    s.Load(v);
    EXPECT_EQ(v, 0);

    s.ResetLoad(true);
    // True although nothing has been read since the reset: IsLoadComplete tells that no load has
    // failed or been abandoned, not that the bytes are used up.
    EXPECT_TRUE(s.IsLoadComplete());
    s.Load(v);
    EXPECT_EQ(v, 1);
}

TEST(ByteSwapper, ReversesBytes)
{
    EXPECT_EQ(UByteSwapper::SwapData(static_cast<LONG>(0x01020304)), 0x04030201);
    EXPECT_EQ(UByteSwapper::SwapData(static_cast<ULONG>(0xA1B2C3D4)), 0xD4C3B2A1u);
    EXPECT_EQ(UByteSwapper::SwapData(static_cast<SHORT>(0x0102)), 0x0201);
    EXPECT_EQ(UByteSwapper::SwapData(static_cast<USHORT>(0xA1B2)), 0xB2A1);
    double d = 1.0;
    UByteSwapper::Swap(d);
    unsigned char bytes[8];
    // On a little-endian machine 1.0 lies in memory as six zeros, F0, 3F, so after one Swap the
    // high byte 3F comes first.
    std::memcpy(bytes, &d, 8);
    EXPECT_EQ(bytes[0], 0x3F);
    EXPECT_EQ(bytes[1], 0xF0);
    UByteSwapper::Swap(d);
    EXPECT_EQ(d, 1.0);
    float f = 1.0f;
    UByteSwapper::Swap(f);
    UByteSwapper::Swap(f);
    EXPECT_EQ(f, 1.0f);
}
