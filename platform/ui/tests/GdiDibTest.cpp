// Drawing into DIB sections: the bytes each operation leaves, per pixel layout and row order.

#include <gtest/gtest.h>

#include "ui/WinGdi.h"

#include <cstring>
#include <ostream>
#include <vector>

namespace
{

struct SFormat
{
    const char* name;
    WORD bits;
    DWORD compression;
    DWORD masks[3];
    bool bottomUp;
};

// A DIB section of width x height selected into its own memory context.
struct SDib
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    BYTE* bits = nullptr;
    int width, height, stride, bytesPerPixel;
    bool bottomUp;

    SDib(const SFormat& f, int w, int h) : width(w), height(h), bottomUp(f.bottomUp)
    {
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = w;
        info.header.biHeight = f.bottomUp ? h : -h;
        info.header.biPlanes = 1;
        info.header.biBitCount = f.bits;
        info.header.biCompression = f.compression;
        std::memcpy(info.masks, f.masks, sizeof(info.masks));
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
        old = SelectObject(dc, bitmap);
        bytesPerPixel = f.bits / 8;
        stride = ((w * f.bits + 31) / 32) * 4;
    }
    ~SDib()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The bytes of pixel (x, y), y counted from the top of the picture.
    const BYTE* At(int x, int y) const
    {
        return bits + (bottomUp ? height - 1 - y : y) * stride + x * bytesPerPixel;
    }
    DWORD Pixel(int x, int y) const
    {
        DWORD v = 0;
        std::memcpy(&v, At(x, y), bytesPerPixel);
        return v;
    }
    void Fill(COLORREF color) const
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
};

const SFormat kFormats[] = {
    {"555", 16, BI_RGB, {0, 0, 0}, true},
    {"555 top-down", 16, BI_RGB, {0, 0, 0}, false},
    {"565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, true},
    {"565 top-down", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, false},
    {"24", 24, BI_RGB, {0, 0, 0}, true},
    {"24 top-down", 24, BI_RGB, {0, 0, 0}, false},
    {"32", 32, BI_RGB, {0, 0, 0}, true},
    {"32 top-down", 32, BI_RGB, {0, 0, 0}, false},
};

// The pixel value a colour has in a layout, worked out independently of the library.
DWORD Expected(const SFormat& f, int r, int g, int b)
{
    if (f.bits == 16 && f.compression == BI_BITFIELDS)
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    if (f.bits == 16)
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return (r << 16) | (g << 8) | b;
}

// Names the layout in test names and messages.
void PrintTo(const SFormat& f, std::ostream* os)
{
    *os << f.name;
}

class GdiDibFormat : public ::testing::TestWithParam<SFormat>
{
};

TEST_P(GdiDibFormat, FillRectWritesExactBytesInRowOrderAndKeepsPadding)
{
    const SFormat& f = GetParam();
    SDib dib(f, 5, 3);
    ASSERT_NE(dib.bitmap, nullptr);
    std::vector<BYTE> all(dib.bits, dib.bits + dib.stride * 3);
    for (BYTE b : all)
        ASSERT_EQ(b, 0); // sections start zeroed

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{1, 0, 3, 2}; // right and bottom excluded
    ASSERT_TRUE(FillRect(dib.dc, &r, red));
    DeleteObject(red);

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            bool inside = x >= 1 && x < 3 && y < 2;
            EXPECT_EQ(dib.Pixel(x, y), inside ? Expected(f, 255, 0, 0) : 0u)
                << f.name << " at " << x << "," << y;
        }
    // The red pixel of the top line: its memory row is the last for bottom-up sections.
    const BYTE* top = dib.bits + (f.bottomUp ? 2 : 0) * dib.stride + 1 * dib.bytesPerPixel;
    EXPECT_EQ(top, dib.At(1, 0));
    if (f.bits == 24)
    {
        EXPECT_EQ(top[2], 0xFF); // blue, green, red
    }
    if (f.bits == 32)
    {
        EXPECT_EQ(top[3], 0x00); // the unused byte stays 0
    }
    for (int row = 0; row < 3; ++row)
        for (int i = 5 * dib.bytesPerPixel; i < dib.stride; ++i)
            EXPECT_EQ(dib.bits[row * dib.stride + i], 0) << "padding of row " << row;
}

TEST_P(GdiDibFormat, RasterOperationsCombinePixelsBitwise)
{
    const SFormat& f = GetParam();
    SDib dest(f, 8, 2), source(f, 8, 2);
    dest.Fill(RGB(0x80, 0x40, 0x20));
    source.Fill(RGB(0xF8, 0x00, 0xF8));
    DWORD d = Expected(f, 0x80, 0x40, 0x20), s = Expected(f, 0xF8, 0x00, 0xF8);
    DWORD mask = f.bits == 16 ? (f.compression == BI_BITFIELDS ? 0xFFFF : 0x7FFF) : 0xFFFFFF;

    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCINVERT));
    EXPECT_EQ(dest.Pixel(0, 0), (s ^ d) & mask);
    EXPECT_EQ(dest.Pixel(2, 0), d);
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCINVERT)); // a second XOR restores
    EXPECT_EQ(dest.Pixel(0, 0), d);

    ASSERT_TRUE(BitBlt(dest.dc, 2, 0, 1, 1, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Pixel(2, 0), s);

    ASSERT_TRUE(PatBlt(dest.dc, 3, 0, 1, 2, DSTINVERT));
    EXPECT_EQ(dest.Pixel(3, 0), ~d & mask);
    EXPECT_EQ(dest.Pixel(3, 1), ~d & mask);

    // PATINVERT with the half-tone brush inverts every other pixel in a checker aligned to the origin.
    WORD halftone[8];
    for (int i = 0; i < 8; ++i)
        halftone[i] = (i & 1) ? 0xAA : 0x55;
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, halftone);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush keeps its own copy
    HGDIOBJ oldBrush = SelectObject(dest.dc, brush);
    dest.Fill(RGB(0x80, 0x40, 0x20));
    ASSERT_TRUE(PatBlt(dest.dc, 0, 0, 8, 2, PATINVERT));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Row 0 is 0x55: bit 7 (x = 0) is 0, so black (the text colour) leaves x = 0 and white
            // inverts x = 1.
            bool white = ((x + y) & 1) == 1;
            EXPECT_EQ(dest.Pixel(x, y), white ? (~d & mask) : d) << f.name << " at " << x << "," << y;
        }
    SelectObject(dest.dc, oldBrush);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GdiDibFormat, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<SFormat>& info)
                         {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ' || c == '-')
                                     c = '_';
                             return name;
                         });

const SFormat k32 = {"32", 32, BI_RGB, {0, 0, 0}, true};

TEST(GdiDib, ObjectDescribesTheSectionAsCreated)
{
    // The feeder's 16-bit header: 52 bytes with the 5-6-5 masks.
    SDib dib({"565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, true}, 320, 240);
    DIBSECTION section{};
    ASSERT_EQ(GetObject(dib.bitmap, sizeof(section), &section), (int)sizeof(DIBSECTION));
    EXPECT_EQ(section.dsBm.bmWidth, 320);
    EXPECT_EQ(section.dsBm.bmHeight, 240);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 640);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 16);
    EXPECT_EQ(section.dsBm.bmBits, dib.bits);
    EXPECT_EQ(section.dsBmih.biCompression, (DWORD)BI_BITFIELDS);
    EXPECT_EQ(section.dsBmih.biSizeImage, 640u * 240u);
    EXPECT_EQ(section.dsBitfields[0], 0xF800u);
    EXPECT_EQ(section.dsBitfields[1], 0x07E0u);
    BITMAP plain{};
    EXPECT_EQ(GetObject(dib.bitmap, sizeof(plain), &plain), (int)sizeof(BITMAP));
    EXPECT_EQ(plain.bmBits, dib.bits);

    // Reading the layout back as a picture loader does: the header first, then the masks.
    struct
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
        DWORD guard;
    } read{};
    read.header.biSize = sizeof(BITMAPINFOHEADER);
    read.guard = 0xABCDEF01;
    ASSERT_NE(
        GetDIBits(dib.dc, dib.bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&read), DIB_RGB_COLORS),
        0);
    EXPECT_EQ(read.header.biBitCount, 16);
    EXPECT_EQ(read.header.biCompression, (DWORD)BI_BITFIELDS);
    EXPECT_EQ(read.masks[0], 0u); // no colour table without being asked
    ASSERT_NE(
        GetDIBits(dib.dc, dib.bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&read), DIB_RGB_COLORS),
        0);
    EXPECT_EQ(read.masks[0], 0xF800u);
    EXPECT_EQ(read.guard, 0xABCDEF01u);
    EXPECT_EQ(GetObjectType(dib.bitmap), (DWORD)OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(dib.dc), (DWORD)OBJ_MEMDC);
}

TEST(GdiDib, RefusesLayoutsItCannotDraw)
{
    struct
    {
        WORD bits;
        DWORD compression;
        DWORD masks[3];
        LONG width;
    } cases[] = {
        {8, BI_RGB, {}, 4},                        // palettes
        {16, BI_BITFIELDS, {0xF00, 0xF0, 0xF}, 4}, // 4-4-4
        {24, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, 4},
        {32, BI_RGB, {}, 0},
        {32, BI_RGB, {}, -4},
    };
    for (const auto& c : cases)
    {
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header = {sizeof(BITMAPINFOHEADER), c.width, 4, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
        std::memcpy(info.masks, c.masks, sizeof(c.masks));
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                   nullptr, 0),
                  nullptr)
            << c.bits << " bits, width " << c.width;
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(GdiDib, GetDIBitsConvertsToTheAskedLayoutAndRowOrder)
{
    SDib dib({"32 top-down", 32, BI_RGB, {}, false}, 3, 2);
    dib.Fill(RGB(10, 20, 30));
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    RECT top{0, 0, 3, 1};
    FillRect(dib.dc, &top, brush);
    DeleteObject(brush);

    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(dib.dc, dib.bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biWidth, 3);
    EXPECT_EQ(query.bmiHeader.biHeight, 2);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);

    // 24-bit bottom-up: rows padded to 12 bytes, the bottom line first.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> out(24, 0xEE);
    ASSERT_EQ(GetDIBits(dib.dc, dib.bitmap, 0, 2, out.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    const BYTE bottom[3] = {30, 20, 10}, upper[3] = {50, 100, 200};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(out[x * 3 + c], bottom[c]);
            EXPECT_EQ(out[12 + x * 3 + c], upper[c]);
        }
    EXPECT_EQ(out[9], 0xEE); // padding is not the picture's business
}

TEST(GdiDib, BlocksAreClippedToBothPictures)
{
    SDib source(k32, 4, 1), dest(k32, 4, 1);
    const COLORREF colors[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    for (int x = 0; x < 4; ++x)
        SetPixel(source.dc, x, 0, colors[x]);
    struct
    {
        int x, srcX;
        COLORREF expected[4];
    } cases[] = {
        {-1, 0, {RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(9, 9, 9)}}, // off the destination's left
        {0, 2, {RGB(3, 0, 0), RGB(4, 0, 0), RGB(9, 9, 9), RGB(9, 9, 9)}},  // past the source's right
        {2, -1, {RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9), RGB(1, 0, 0)}}, // before the source's left
    };
    for (const auto& c : cases)
    {
        dest.Fill(RGB(9, 9, 9));
        ASSERT_TRUE(BitBlt(dest.dc, c.x, 0, 4, 1, source.dc, c.srcX, 0, SRCCOPY));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dest.dc, x, 0), c.expected[x]) << "case x " << c.x << ", source x " << c.srcX;
    }
}

TEST(GdiDib, DibBitsOfTheCallerDrawWithTheirRowOrder)
{
    // A caller's 2 by 2 bottom-up 24-bit picture: rows padded to 8 bytes, the bottom row first.
    const BYTE bits[16] = {0,   0, 255, 0,   255, 0,   0, 0,  // bottom: red, green
                           255, 0, 0,   255, 255, 255, 0, 0}; // top: blue, white
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    SDib dest({"32 top-down", 32, BI_RGB, {}, false}, 4, 4);
    // The source rectangle's y counts from the picture's bottom: (0, 1) of height 1 is the top row.
    ASSERT_EQ(StretchDIBits(dest.dc, 0, 0, 2, 1, 0, 1, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(255, 255, 255));
    ASSERT_EQ(StretchDIBits(dest.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 4);
    EXPECT_EQ(GetPixel(dest.dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dest.dc, 0, 2), RGB(255, 0, 0));

    // SetDIBits numbers its scan lines from the bottom the same way.
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_EQ(SetDIBits(dest.dc, bitmap, 0, 1, bits, &info, DIB_RGB_COLORS), 1);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0)); // the top row was not given
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(GdiDib, SystemColourBrushes)
{
    SDib dib(k32, 2, 1);
    RECT r{0, 0, 1, 1};
    ASSERT_TRUE(FillRect(dib.dc, &r, (HBRUSH)(COLOR_WINDOW + 1))); // a colour index in place of a brush
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), GetSysColor(COLOR_WINDOW));
    HBRUSH shared = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), shared);
    DeleteObject(shared); // shared: it stays
    r = {1, 0, 2, 1};
    ASSERT_TRUE(FillRect(dib.dc, &r, shared));
    EXPECT_EQ(GetPixel(dib.dc, 1, 0), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiDib, StretchBltSamplesTheNearestPixelAndMirrors)
{
    SDib source(k32, 2, 1), dest(k32, 4, 2);
    SetPixel(source.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(source.dc, 1, 0, RGB(0, 0, 255));
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, 2, 1, SRCCOPY));
    const COLORREF doubled[4] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dest.dc, x, y), doubled[x]);
    ASSERT_TRUE(StretchBlt(dest.dc, 3, 0, -4, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dest.dc, 3, 0), RGB(255, 0, 0));
}

TEST(GdiDib, ColourSourceConvertsAndMonochromeSourceTakesTextAndBackground)
{
    SDib dest({"565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, true}, 4, 1);
    SDib source(k32, 1, 1);
    SetPixel(source.dc, 0, 0, RGB(255, 255, 255));
    BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.Pixel(0, 0), 0xFFFFu);

    BYTE mono[2] = {0x40, 0}; // x = 1 white, the rest black
    HBITMAP bitmap = CreateBitmap(4, 1, 1, 1, mono);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetTextColor(dest.dc, RGB(255, 0, 0));
    SetBkColor(dest.dc, RGB(0, 0, 255));
    BitBlt(dest.dc, 0, 0, 4, 1, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.Pixel(0, 0), 0xF800u);
    EXPECT_EQ(dest.Pixel(1, 0), 0x001Fu);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST(GdiDib, FocusRectangleIsDottedAndErasesItself)
{
    SDib dib(k32, 6, 4);
    dib.Fill(RGB(0x10, 0x20, 0x30));
    std::vector<BYTE> before(dib.bits, dib.bits + dib.stride * 4);
    RECT r{0, 0, 6, 4};
    ASSERT_TRUE(DrawFocusRect(dib.dc, &r));
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(0xEF, 0xDF, 0xCF));
    EXPECT_EQ(GetPixel(dib.dc, 1, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(dib.dc, 2, 2), RGB(0x10, 0x20, 0x30)); // inside untouched
    EXPECT_EQ(GetPixel(dib.dc, 4, 3), RGB(0x10, 0x20, 0x30)); // odd x + y stays
    EXPECT_EQ(GetPixel(dib.dc, 5, 1), RGB(0xEF, 0xDF, 0xCF));
    ASSERT_TRUE(DrawFocusRect(dib.dc, &r));
    EXPECT_EQ(std::vector<BYTE>(dib.bits, dib.bits + dib.stride * 4), before);
}

TEST(GdiDib, FrameRectAndRectangleEdges)
{
    SDib dib(k32, 6, 6);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{1, 1, 5, 5};
    FrameRect(dib.dc, &r, red);
    EXPECT_EQ(GetPixel(dib.dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 4, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 5, 5), RGB(0, 0, 0));

    // Rectangle: the pen on the edges (right and bottom excluded), the brush inside.
    dib.Fill(0);
    HGDIOBJ oldBrush = SelectObject(dib.dc, red);
    HGDIOBJ oldPen = SelectObject(dib.dc, GetStockObject(WHITE_PEN));
    Rectangle(dib.dc, 0, 0, 4, 4);
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dib.dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dib.dc, 1, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 4, 4), RGB(0, 0, 0));
    SelectObject(dib.dc, oldBrush);
    SelectObject(dib.dc, oldPen);
    DeleteObject(red);
}

TEST(GdiDib, LinesLeaveOutTheEndPointAndInvertWithRop2)
{
    SDib dib(k32, 8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(dib.dc, pen);
    POINT previous{};
    MoveToEx(dib.dc, 1, 1, nullptr);
    ASSERT_TRUE(LineTo(dib.dc, 5, 1));
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(GetPixel(dib.dc, x, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dib.dc, 5, 1), RGB(0, 0, 0));
    MoveToEx(dib.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 5); // the current position moved to the end
    LineTo(dib.dc, 4, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetPixel(dib.dc, i, i), RGB(0, 255, 0));

    dib.Fill(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(SetROP2(dib.dc, R2_NOT), R2_COPYPEN);
    for (int pass = 0; pass < 2; ++pass)
    {
        MoveToEx(dib.dc, 0, 6, nullptr);
        LineTo(dib.dc, 8, 6);
        EXPECT_EQ(GetPixel(dib.dc, 3, 6), pass == 0 ? RGB(0xED, 0xCB, 0xA9) : RGB(0x12, 0x34, 0x56));
    }
    SelectObject(dib.dc, old);
    DeleteObject(pen);
}

TEST(GdiDib, PolygonFillsTheInsideAndOutlinesThroughTheVertices)
{
    SDib dib(k32, 12, 12);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dib.dc, blue);
    HGDIOBJ oldPen = SelectObject(dib.dc, GetStockObject(WHITE_PEN));
    POINT square[4] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    ASSERT_TRUE(Polygon(dib.dc, square, 4));
    EXPECT_EQ(GetPixel(dib.dc, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dib.dc, 8, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dib.dc, 8, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dib.dc, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dib.dc, 9, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dib.dc, 1, 5), RGB(0, 0, 0));
    SelectObject(dib.dc, oldBrush);
    SelectObject(dib.dc, oldPen);
    DeleteObject(blue);
}

TEST(GdiDib, ObjectLifetimeIsChecked)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory context holds a monochrome bitmap, so compatible bitmaps made from it are monochrome.
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP info{};
    ASSERT_TRUE(GetObject(mono, sizeof(info), &info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(mono);

    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr); // one context at a time
    EXPECT_FALSE(DeleteObject(bitmap));              // still selected
    EXPECT_EQ(SelectObject(dc, old), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)); // stale
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))); // stock objects survive deletion
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), (DWORD)OBJ_BRUSH);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, reinterpret_cast<HDC>(&info), 0, 0, SRCCOPY));
    DeleteDC(other);
    DeleteDC(dc);
}

} // namespace
