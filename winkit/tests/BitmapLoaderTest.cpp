#include "winkit/BitmapLoader.h"
#include "winkit/BitmapFeeder.h"
#include "winkit/BitmapResizer.h"
#include "winkit/tests/PictureTestSupport.h"

#include "ui/Resources.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255);

// A folder of its own for files a test writes.
class CScratch
{
public:
    CScratch()
    {
        char pattern[] = "/tmp/winkit-pictures.XXXXXX";
        mFolder = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~CScratch() { fs::remove_all(mFolder); }
    std::string Path(const char* name) const { return mFolder + "/" + name; }

private:
    std::string mFolder;
};

DIBSECTION SectionOf(HBITMAP bitmap)
{
    DIBSECTION section{};
    EXPECT_EQ(GetObject(bitmap, sizeof(section), &section), (int)sizeof(section));
    return section;
}
} // namespace

TEST(BitmapFeederTest, DibHeadersFollowTheColour)
{
    struct SCase
    {
        EColorFormat color;
        WORD depth;
        DWORD compression;
        DWORD red, green;
    };
    const SCase cases[] = {
        {ColorRgb565, 16, BI_BITFIELDS, 0xF800, 0x07E0},
        {ColorRgb555, 16, BI_BITFIELDS, 0x7C00, 0x03E0},
        {ColorRgb24, 24, BI_RGB, 0, 0},
        {ColorRgb32, 32, BI_RGB, 0, 0},
        {ColorYuy2, 32, BI_RGB, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.color);
        CDcBitmapFeeder feeder;
        feeder.SetColor(c.color);
        feeder.SetBitmapWidth(320);
        feeder.SetBitmapHeight(240);
        feeder.SetNegativeHeight(c.color == ColorRgb24);
        EXPECT_EQ(feeder.GetColorDepth(), c.depth);
        EXPECT_EQ(feeder.GetBufferSize(), 320u * 240u * c.depth / 8);
        unsigned char* buffer = feeder.GetBuffer();
        ASSERT_NE(buffer, nullptr);
        DIBSECTION section = SectionOf(feeder.GetBitmap());
        EXPECT_EQ(section.dsBm.bmBits, buffer);
        EXPECT_EQ(section.dsBm.bmBitsPixel, c.depth);
        EXPECT_EQ(section.dsBmih.biHeight, c.color == ColorRgb24 ? -240 : 240);
        EXPECT_EQ(section.dsBmih.biCompression, c.compression);
        if (c.compression == BI_BITFIELDS)
        {
            EXPECT_EQ(section.dsBitfields[0], c.red);
            EXPECT_EQ(section.dsBitfields[1], c.green);
            EXPECT_EQ(section.dsBitfields[2], 0x001Fu);
        }
        // Callers select the DIB while they draw.
        EXPECT_NE(GetCurrentObject(feeder.GetDc(), OBJ_BITMAP), (HGDIOBJ)feeder.GetBitmap());
        feeder.SetBufferSize(1000);
        feeder.ResetBuffer();
        EXPECT_EQ(feeder.GetBitmap(), nullptr);
        EXPECT_EQ(feeder.GetBufferSize(), 320u * 240u * c.depth / 8); // the explicit size went with it
    }
}

TEST(BitmapFeederTest, ExplicitSizesWinAndRgb24LinesArePadded)
{
    CBitmapFeeder feeder;
    feeder.SetColor(ColorRgb24);
    feeder.SetBitmapWidth(3);
    feeder.SetBitmapHeight(2);
    EXPECT_EQ(feeder.GetBufferSize(), 24u); // 9 bytes a line, padded to 12
    feeder.SetBufferSize(1000);
    EXPECT_EQ(feeder.GetBufferSize(), 1000u);
    ASSERT_NE(feeder.GetBuffer(), nullptr);
    EXPECT_EQ(feeder.GetBuffer(), feeder.GetBuffer());
}

TEST(BitmapLoaderTest, EachFormatLoadsWithItsSizeAndPixels)
{
    for (const char* name : {"quadrants.bmp", "quadrants.jpg", "quadrants.gif", "quadrants.png"})
    {
        SCOPED_TRACE(name);
        CBitmapLoader loader;
        ASSERT_TRUE(loader.Load(TestPicture(name).c_str()));
        EXPECT_EQ(loader.GetWidth(), 32);
        EXPECT_EQ(loader.GetHeight(), -32); // bottom line first
        EXPECT_EQ(loader.GetColor(), ColorRgb32);
        std::unique_ptr<unsigned char[]> data(loader.GetData());
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(Near(PixelOf(data.get(), 32, 32, true, 8, 8), kRed));
        EXPECT_TRUE(Near(PixelOf(data.get(), 32, 32, true, 24, 8), kGreen));
        EXPECT_TRUE(Near(PixelOf(data.get(), 32, 32, true, 8, 24), kBlue));
        EXPECT_TRUE(Near(PixelOf(data.get(), 32, 32, true, 24, 24), kWhite));

        CDcBitmapLoader dc;
        ASSERT_TRUE(dc.Load(TestPicture(name).c_str()));
        EXPECT_EQ(dc.GetWidth(), 32);
        EXPECT_EQ(dc.GetHeight(), 32);
        EXPECT_EQ(dc.GetColor(), ColorRgb32);
        ASSERT_NE(dc.GetBitmap(), nullptr);
        EXPECT_EQ(SectionOf(dc.GetBitmap()).dsBmih.biHeight, 32);
        ASSERT_NE(dc.GetData(), nullptr);
        EXPECT_TRUE(Near(PixelOf(dc.GetData(), 32, 32, true, 24, 8), kGreen));
        EXPECT_TRUE(Near(PixelOf(dc.GetBitmap(), 8, 24), kBlue));
    }
}

TEST(BitmapLoaderTest, FilesWithoutAPictureFailAndLeaveNothing)
{
    CScratch scratch;
    std::ofstream(scratch.Path("empty.png"));
    std::ofstream(scratch.Path("words.png")) << "no picture here";
    std::ifstream whole(TestPicture("quadrants.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream(scratch.Path("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    CDcBitmapLoader loader;
    for (const char* name : {"missing.png", "empty.png", "words.png", "cut.png"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loader.Load(TestPicture("quadrants.bmp").c_str()));
        EXPECT_FALSE(loader.Load(scratch.Path(name).c_str()));
        // The picture loaded before is gone with the failed load.
        EXPECT_EQ(loader.GetWidth(), 0);
        EXPECT_EQ(loader.GetHeight(), 0);
        EXPECT_EQ(loader.GetBitmap(), nullptr);
        EXPECT_EQ(loader.GetData(), nullptr);
    }
    CBitmapLoader plain;
    EXPECT_FALSE(plain.Load(static_cast<const char*>(nullptr)));
    EXPECT_EQ(plain.GetColor(), ColorNone);
    EXPECT_EQ(plain.GetData(), nullptr);
}

TEST(BitmapLoaderTest, ResourceBitmapsComeFromTheirModule)
{
    static const std::string path = TestPicture("quadrants.png");
    static const SPictureResource bitmaps[] = {{300, nullptr, path.c_str()}};
    static const SResourceTable table = {"winkit-test", nullptr, 0,       nullptr, 0,       nullptr, 0,
                                         bitmaps,       1,       nullptr, 0,       nullptr, 0};
    HINSTANCE module = RegisterResourceModule(&table, FALSE);

    CBitmapLoader loader;
    ASSERT_TRUE(loader.Load("winkit-test", 300));
    EXPECT_EQ(loader.GetWidth(), 32);
    std::unique_ptr<unsigned char[]> data(loader.GetData());
    ASSERT_NE(data, nullptr);
    // A device bitmap's bits come top line first.
    EXPECT_EQ(PixelOf(data.get(), 32, 32, false, 8, 8), kRed);
    EXPECT_EQ(PixelOf(data.get(), 32, 32, false, 8, 24), kBlue);
    CDcBitmapLoader dc;
    ASSERT_TRUE(dc.Load(nullptr, 300)); // through the chain
    EXPECT_EQ(dc.GetHeight(), 32);
    EXPECT_EQ(PixelOf(dc.GetBitmap(), 24, 24), kWhite);

    EXPECT_FALSE(loader.Load("winkit-test", 301));
    EXPECT_FALSE(loader.Load("no-such-module", 300));
    EXPECT_EQ(loader.GetBitmap(), nullptr);
    UnregisterResourceModule(module);
}

TEST(BitmapResizerTest, PicturesStretchToTheFeedersSizeInEitherRowOrder)
{
    CBitmapResizer resizer;
    resizer.SetBitmapWidth(64);
    resizer.SetBitmapHeight(16);
    resizer.SetFilePath(TestPicture("quadrants.bmp").c_str());
    for (bool topDown : {false, true})
    {
        resizer.SetNegativeHeight(topDown);
        HBITMAP bitmap = resizer.GetBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(SectionOf(bitmap).dsBmih.biHeight, topDown ? -16 : 16);
        EXPECT_EQ(PixelOf(bitmap, 5, 2), kRed);
        EXPECT_EQ(PixelOf(bitmap, 60, 2), kGreen);
        EXPECT_EQ(PixelOf(bitmap, 5, 13), kBlue);
        EXPECT_EQ(PixelOf(bitmap, 60, 13), kWhite);
    }
    EXPECT_NE(resizer.GetDc(), nullptr);
}

TEST(BitmapResizerTest, APathIsLoadedOnceAndRescaledWhenTheSizeChanges)
{
    CScratch scratch;
    std::string picture = scratch.Path("picture.png");
    fs::copy_file(TestPicture("quadrants.png"), picture);
    CBitmapResizer resizer;
    resizer.SetBitmapWidth(32);
    resizer.SetBitmapHeight(32);
    resizer.SetFilePath(picture.c_str());
    ASSERT_NE(resizer.GetBitmap(), nullptr);
    EXPECT_EQ(PixelOf(resizer.GetBitmap(), 4, 4), kRed);

    // The file changes on disk; the same path is not read again, also not when the size changes.
    fs::copy_file(TestPicture("green-640x480.png"), picture, fs::copy_options::overwrite_existing);
    resizer.SetFilePath(picture.c_str());
    EXPECT_EQ(PixelOf(resizer.GetBitmap(), 4, 4), kRed);
    resizer.SetBitmapWidth(8);
    EXPECT_EQ(SectionOf(resizer.GetBitmap()).dsBm.bmWidth, 8);
    EXPECT_EQ(PixelOf(resizer.GetBitmap(), 1, 4), kRed);
    EXPECT_EQ(PixelOf(resizer.GetBitmap(), 6, 4), kGreen);

    // Another path is.
    std::string other = scratch.Path("other.png");
    fs::copy_file(picture, other);
    resizer.SetFilePath(other.c_str());
    EXPECT_EQ(PixelOf(resizer.GetBitmap(), 1, 4), kGreen);

    // A path without a picture gives no bitmap.
    resizer.SetFilePath(scratch.Path("missing.png").c_str());
    EXPECT_EQ(resizer.GetBitmap(), nullptr);
    resizer.SetFilePath(nullptr);
    EXPECT_EQ(resizer.GetBitmap(), nullptr);
}
