// Text through GDI: measuring, placement by DrawText's flags, clipping, background modes and fonts.

#include <gtest/gtest.h>

#include "ui/WinGdi.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A black 32-bit top-down picture in a memory context with white text, transparent background.
class GdiText : public ::testing::Test
{
protected:
    static constexpr int kWidth = 200, kHeight = 60;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    HFONT font = nullptr;
    uint32_t* pixels = nullptr;

    void SetUp() override
    {
        InitUiApplication();
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<uint32_t*>(bits);
        old = SelectObject(dc, bitmap);
        font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                          "DejaVu Sans");
        SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override
    {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The box around every non-black pixel; empty when nothing was drawn.
    RECT Ink() const
    {
        RECT r{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[y * kWidth + x] & 0xFFFFFF)
                {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
};

TEST_F(GdiText, CalcRectMeasuresLinesAndPrefixes)
{
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Open", 4, &size));
    EXPECT_GT(size.cx, 0);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16); // a negative height is the character height

    RECT r{10, 5, 10, 5};
    EXPECT_EQ(DrawText(dc, "Open", -1, &r, DT_CALCRECT | DT_SINGLELINE), size.cy);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);
    EXPECT_EQ(r.left, 10); // the origin stays

    RECT prefixed{0, 0, 0, 0};
    DrawText(dc, "&Open", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, size.cx); // the mnemonic marker takes no room
    RECT literal{0, 0, 0, 0};
    DrawText(dc, "&Open", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(literal.right, size.cx);

    RECT lines{0, 0, 0, 0};
    EXPECT_EQ(DrawText(dc, "Open\nOpen", -1, &lines, DT_CALCRECT), 2 * size.cy);
    EXPECT_EQ(lines.right, size.cx);
    EXPECT_EQ(Ink().right, 0);
}

TEST_F(GdiText, CentredAtTheBottomWithoutClipping)
{
    // The flags the video window paints its caption with: centre, bottom, single line, no clip, no prefix.
    SIZE size{};
    GetTextExtentPoint32(dc, "Waiting", 7, &size);
    RECT r{40, 0, 160, 50};
    int offset = DrawText(dc, "Waiting", -1, &r, 0x929);
    EXPECT_EQ(offset, 50); // the text's bottom lies at the rectangle's bottom
    RECT ink = Ink();
    ASSERT_GT(ink.right, ink.left);
    int inkCentre = (ink.left + ink.right) / 2;
    EXPECT_NEAR(inkCentre, 100, size.cx / 8 + 2);
    EXPECT_GE(ink.top, 50 - size.cy);
    EXPECT_LE(ink.bottom, 50);

    // A rectangle narrower than the text: without DT_NOCLIP the ink stays inside it.
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT narrow{90, 0, 110, 50};
    DrawText(dc, "Waiting", -1, &narrow, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    ink = Ink();
    EXPECT_GE(ink.left, 90);
    EXPECT_LE(ink.right, 110);
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    DrawText(dc, "Waiting", -1, &narrow, 0x929);
    ink = Ink();
    EXPECT_LT(ink.left, 90);
    EXPECT_GT(ink.right, 110);
}

TEST_F(GdiText, OpaqueBackgroundFillsTheTextCell)
{
    SIZE size{};
    GetTextExtentPoint32(dc, "Hi", 2, &size);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(dc, 20, 10, "Hi", 2));
    EXPECT_EQ(GetPixel(dc, 20, 10), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 20 + size.cx - 1, 10 + size.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 20 + size.cx, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 10), RGB(0, 0, 0));

    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle in the background colour.
    RECT r{100, 0, 110, 5};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 100, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 109, 4), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 110, 4), RGB(0, 0, 0));
}

TEST_F(GdiText, TextLandsTheRightWayUpInBottomUpSixteenBitSections)
{
    struct
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{{sizeof(BITMAPINFOHEADER), 64, 40, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF800, 0x07E0, 0x001F}};
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib =
        CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(memory, dib);
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetTextColor(memory, RGB(255, 255, 255));
    SetBkMode(memory, TRANSPARENT);
    ASSERT_TRUE(TextOut(memory, 2, 0, "Top", 3));
    // The top line of the picture is the last row in memory; the first rows stay empty.
    const auto* pixels = static_cast<const uint16_t*>(bits);
    auto rowHasInk = [&](int memoryRow)
    {
        for (int x = 0; x < 64; ++x)
            if (pixels[memoryRow * 64 + x])
                return true;
        return false;
    };
    bool inkInTopHalf = false, inkInBottomHalf = false;
    for (int row = 0; row < 40; ++row)
        if (rowHasInk(row))
            (row >= 20 ? inkInTopHalf : inkInBottomHalf) = true;
    EXPECT_TRUE(inkInTopHalf);
    EXPECT_FALSE(inkInBottomHalf);
    EXPECT_EQ(pixels[0], 0);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(dib);
    DeleteDC(memory);
}

TEST_F(GdiText, CellHeightAndCharacterHeightFonts)
{
    HFONT cell = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(dc, cell);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 20, 1); // a positive height is the whole cell
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    LOGFONT log{};
    ASSERT_EQ(GetObject(cell, sizeof(log), &log), (int)sizeof(LOGFONT));
    EXPECT_STREQ(log.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(log.lfHeight, 20);
    SelectObject(dc, font);
    DeleteObject(cell);
}

int CALLBACK CollectFont(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM data)
{
    auto* seen = reinterpret_cast<std::vector<ENUMLOGFONTEX>*>(data);
    seen->push_back(*reinterpret_cast<const ENUMLOGFONTEX*>(font));
    EXPECT_NE(type & TRUETYPE_FONTTYPE, 0u);
    return seen->size() < 1000 ? 1 : 0;
}

int CALLBACK StopAtOnce(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return 0;
}

TEST_F(GdiText, EnumeratesFacesPerCharacterSet)
{
    LOGFONT all{};
    all.lfCharSet = DEFAULT_CHARSET;
    std::vector<ENUMLOGFONTEX> seen;
    EXPECT_EQ(EnumFontFamiliesEx(dc, &all, CollectFont, (LPARAM)&seen, 0), 1);
    ASSERT_FALSE(seen.empty());
    bool western = false;
    for (const ENUMLOGFONTEX& f : seen)
    {
        EXPECT_NE(f.elfLogFont.lfFaceName[0], 0);
        EXPECT_NE(f.elfScript[0], 0);
        if (std::string(f.elfLogFont.lfFaceName) == "DejaVu Sans" && f.elfLogFont.lfCharSet == ANSI_CHARSET)
            western = std::string(reinterpret_cast<const char*>(f.elfScript)) == "Western";
    }
    EXPECT_TRUE(western);

    LOGFONT greek{};
    greek.lfCharSet = GREEK_CHARSET;
    std::strcpy(greek.lfFaceName, "DejaVu Sans");
    std::vector<ENUMLOGFONTEX> one;
    EnumFontFamiliesEx(dc, &greek, CollectFont, (LPARAM)&one, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].elfLogFont.lfCharSet, GREEK_CHARSET);

    int calls = 0;
    EXPECT_EQ(EnumFontFamiliesEx(dc, &all, StopAtOnce, (LPARAM)&calls, 0), 0);
    EXPECT_EQ(calls, 1);
}

} // namespace
