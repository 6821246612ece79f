#include "com/Picture.h"
#include "com/Stream.h"
#include "ui/WinGdi.h"
#include "win32/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Under AddressSanitizer an allocation this large stops the program: a picture that claims a huge size
// must be refused before its pixels are allocated. One definition per test program.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "max_allocation_size_mb=512";
}

namespace
{
std::vector<uint8_t> ReadFile(const std::string& name)
{
    std::ifstream in(std::string(FELDANA_TEST_PICTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads the bytes through a stream on a moveable block, as picture files are loaded.
HRESULT Load(const std::vector<uint8_t>& bytes, IPicture** picture, LONG size = 0)
{
    *picture = nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block)
        return E_OUTOFMEMORY;
    if (!bytes.empty())
    {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(block, TRUE, &stream);
    if (FAILED(result))
    {
        GlobalFree(block);
        return result;
    }
    result = OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(picture));
    stream->Release();
    return result;
}

struct SPixels
{
    DIBSECTION section{};
    COLORREF At(int x, int y) const
    {
        const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
        int row = section.dsBmih.biHeight > 0 ? section.dsBm.bmHeight - 1 - y : y;
        const uint8_t* p = bits + size_t(row) * section.dsBm.bmWidthBytes + size_t(x) * 4;
        EXPECT_EQ(p[3], 0);
        return RGB(p[2], p[1], p[0]);
    }
};

SPixels PixelsOf(IPicture* picture)
{
    SPixels pixels;
    OLE_HANDLE handle = 0;
    EXPECT_EQ(picture->get_Handle(&handle), S_OK);
    EXPECT_EQ(GetObject(reinterpret_cast<HBITMAP>(handle), sizeof(pixels.section), &pixels.section),
              (int)sizeof(DIBSECTION));
    return pixels;
}

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (length - 1 - i)));
}
void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

TEST(PictureTest, EachFormatDecodesToABottomUpDibOfItsPixels)
{
    struct SCase
    {
        const char* file;
        int tolerance;
    };
    for (const SCase& c : {SCase{"quadrants.bmp", 0}, SCase{"quadrants.png", 0}, SCase{"quadrants.gif", 0},
                           SCase{"quadrants.jpg", 24}})
    {
        SCOPED_TRACE(c.file);
        IPicture* picture = nullptr;
        ASSERT_EQ(Load(ReadFile(c.file), &picture), S_OK);
        SHORT type = 0;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        EXPECT_EQ(picture->get_Type(&type), S_OK);
        EXPECT_EQ(type, PICTYPE_BITMAP);
        EXPECT_EQ(picture->get_Width(&width), S_OK);
        EXPECT_EQ(picture->get_Height(&height), S_OK);
        EXPECT_EQ(width, 847); // 32 pixels at 96 an inch, in 0.01 mm
        EXPECT_EQ(height, 847);

        SPixels pixels = PixelsOf(picture);
        EXPECT_EQ(pixels.section.dsBm.bmWidth, 32);
        EXPECT_EQ(pixels.section.dsBm.bmHeight, 32);
        EXPECT_EQ(pixels.section.dsBm.bmBitsPixel, 32);
        EXPECT_EQ(pixels.section.dsBmih.biHeight, 32); // bottom line first
        EXPECT_TRUE(Near(pixels.At(8, 8), RGB(255, 0, 0), c.tolerance));
        EXPECT_TRUE(Near(pixels.At(24, 8), RGB(0, 255, 0), c.tolerance));
        EXPECT_TRUE(Near(pixels.At(8, 24), RGB(0, 0, 255), c.tolerance));
        EXPECT_TRUE(Near(pixels.At(24, 24), RGB(255, 255, 255), c.tolerance));
        EXPECT_EQ(picture->Release(), 0u);
    }
}

TEST(PictureTest, TransparentPixelsLieOverBlackAndTheWidestPictureLoads)
{
    IPicture* picture = nullptr;
    ASSERT_EQ(Load(ReadFile("transparent.png"), &picture), S_OK);
    SPixels pixels = PixelsOf(picture);
    EXPECT_EQ(pixels.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixels.At(3, 1), RGB(0, 0, 0));
    picture->Release();

    ASSERT_EQ(Load(ReadFile("widest.png"), &picture), S_OK);
    EXPECT_EQ(PixelsOf(picture).section.dsBm.bmWidth, 16384);
    picture->Release();

    // Only as many bytes as asked are read: the rest of the stream is no part of the picture.
    std::vector<uint8_t> bytes = ReadFile("quadrants.png");
    size_t size = bytes.size();
    bytes.resize(size + 100, 0xAB);
    ASSERT_EQ(Load(bytes, &picture, static_cast<LONG>(size)), S_OK);
    picture->Release();

    // IUnknown is given too; other interfaces are not.
    void* unknown = nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    std::memcpy(block, bytes.data(), size);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IStream, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IUnknown, &unknown), S_OK);
    ASSERT_NE(unknown, nullptr);
    static_cast<IUnknown*>(unknown)->Release();
    stream->Release();
}

TEST(PictureTest, BadTruncatedAndAbsurdFilesFailCleanly)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    std::string text = "This is no picture at all, only some words.";
    cases.push_back({"text", std::vector<uint8_t>(text.begin(), text.end())});
    cases.push_back({"signature only", {'G', 'I', 'F', '8', '9', 'a'}});
    for (const char* file : {"quadrants.bmp", "quadrants.png", "quadrants.gif", "quadrants.jpg"})
    {
        std::vector<uint8_t> whole = ReadFile(file);
        for (size_t keep : {whole.size() / 2, whole.size() * 3 / 4})
            cases.push_back({std::string(file) + " cut to " + std::to_string(keep),
                             std::vector<uint8_t>(whole.begin(), whole.begin() + keep)});
    }

    // Headers claiming huge sizes over small files.
    std::vector<uint8_t> bmp = ReadFile("quadrants.bmp");
    PutLittleEndian(bmp, 18, 100000, 4);
    PutLittleEndian(bmp, 22, 100000, 4);
    cases.push_back({"bmp of 100000 squared", bmp});
    std::vector<uint8_t> gif = ReadFile("quadrants.gif");
    PutLittleEndian(gif, 6, 65535, 2);
    PutLittleEndian(gif, 8, 65535, 2);
    cases.push_back({"gif of 65535 squared", gif});
    std::vector<uint8_t> png = ReadFile("quadrants.png");
    PutBigEndian(png, 16, 100000, 4);
    PutBigEndian(png, 20, 100000, 4);
    PutBigEndian(png, 29, Crc32(&png[12], 17), 4);
    cases.push_back({"png of 100000 squared", png});
    std::vector<uint8_t> jpg = ReadFile("quadrants.jpg");
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0)
        {
            PutBigEndian(jpg, i + 5, 60000, 2);
            PutBigEndian(jpg, i + 7, 60000, 2);
            break;
        }
    cases.push_back({"jpeg of 60000 squared", jpg});
    // Whole pictures over the limits.
    cases.push_back({"16385 wide", ReadFile("too-wide.png")});
    cases.push_back({"5793 squared", ReadFile("too-many-pixels.png")});

    for (const auto& [name, bytes] : cases)
    {
        IPicture* picture = reinterpret_cast<IPicture*>(1);
        EXPECT_EQ(Load(bytes, &picture), CTL_E_INVALIDPICTURE) << name;
        EXPECT_EQ(picture, nullptr) << name;
    }

    // More bytes asked for than the stream holds is a cut picture too.
    std::vector<uint8_t> whole = ReadFile("quadrants.bmp");
    IPicture* picture = nullptr;
    EXPECT_EQ(Load(whole, &picture, static_cast<LONG>(whole.size() + 10)), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)), E_POINTER);
}
