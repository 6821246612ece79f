#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ui/gdi/GdiDraw.h"
#include "ui/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gdi
{

namespace
{

bool HaveFonts()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString FromText(LPCSTR text, int count)
{
    if (!text)
        return QString();
    if (count < 0)
        count = (int)std::strlen(text);
    return QString::fromUtf8(text, count);
}

// Copies UTF-8 text into a fixed field, cut on a character boundary and always terminated.
void CopyField(char* field, size_t size, const QByteArray& text)
{
    size_t n = std::min((size_t)text.size(), size - 1);
    while (n > 0 && n < (size_t)text.size() && ((unsigned char)text[(int)n] & 0xC0) == 0x80)
        --n;
    std::memcpy(field, text.constData(), n);
    field[n] = 0;
}

QFont DcFont(const SDc* dc)
{
    return FontOf(dc->font);
}

// Draws one line of text with its cell's top-left corner at (x, y): the background first when opaque,
// then the glyphs blended into the surface in the text colour.
void RenderText(const SDc* dc, int x, int y, const QString& text, const QFont& font, const RECT* clipTo)
{
    SSurface s = dc->Surface();
    if (!s.IsValid() || text.isEmpty())
        return;
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(text), height = metrics.height();
    RECT clip = dc->ClipRect();
    if (clipTo)
    {
        clip.left = std::max(clip.left, clipTo->left);
        clip.top = std::max(clip.top, clipTo->top);
        clip.right = std::min(clip.right, clipTo->right);
        clip.bottom = std::min(clip.bottom, clipTo->bottom);
    }
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    if (dc->bkMode == OPAQUE)
    {
        uint32_t bk = s.PixelFromColor(dc->bkColor);
        for (int py = std::max<int>(y, clip.top); py < std::min<int>(y + height, clip.bottom); ++py)
            for (int px = std::max<int>(x, clip.left); px < std::min<int>(x + width, clip.right); ++px)
                s.Write(px, py, bk);
    }
    // Glyphs may reach outside their advance (italics, overhangs): render with a margin.
    int pad = height;
    QImage glyphs(width + 2 * pad, height, QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pad, metrics.ascent(), text);
    }
    COLORREF color = dc->textColor;
    uint32_t textPixel = s.PixelFromColor(color);
    for (int gy = 0; gy < glyphs.height(); ++gy)
    {
        int py = y + gy;
        if (py < clip.top || py >= clip.bottom)
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(gy));
        for (int gx = 0; gx < glyphs.width(); ++gx)
        {
            int px = x - pad + gx;
            int a = qAlpha(line[gx]);
            if (a == 0 || px < clip.left || px >= clip.right)
                continue;
            if (a == 255)
            {
                s.Write(px, py, textPixel);
                continue;
            }
            COLORREF d = s.ColorFromPixel(s.Read(px, py));
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            s.Write(
                px, py,
                s.PixelFromColor(RGB(mix(GetRValue(color), GetRValue(d)), mix(GetGValue(color), GetGValue(d)),
                                     mix(GetBValue(color), GetBValue(d)))));
        }
    }
}

struct SCharSet
{
    QFontDatabase::WritingSystem system;
    BYTE charSet;
    const char* script;
};

const SCharSet kCharSets[] = {
    {QFontDatabase::Latin, ANSI_CHARSET, "Western"},
    {QFontDatabase::Greek, GREEK_CHARSET, "Greek"},
    {QFontDatabase::Cyrillic, RUSSIAN_CHARSET, "Cyrillic"},
    {QFontDatabase::Hebrew, HEBREW_CHARSET, "Hebrew"},
    {QFontDatabase::Arabic, ARABIC_CHARSET, "Arabic"},
    {QFontDatabase::Thai, THAI_CHARSET, "Thai"},
    {QFontDatabase::Vietnamese, VIETNAMESE_CHARSET, "Vietnamese"},
    {QFontDatabase::Japanese, SHIFTJIS_CHARSET, "Japanese"},
    {QFontDatabase::Korean, HANGUL_CHARSET, "Hangul"},
    {QFontDatabase::SimplifiedChinese, GB2312_CHARSET, "CHINESE_GB2312"},
    {QFontDatabase::TraditionalChinese, CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {QFontDatabase::Symbol, SYMBOL_CHARSET, "Symbol"},
};

void FillMetrics(const QFont& font, TEXTMETRICA* tm)
{
    QFontMetrics m(font);
    std::memset(tm, 0, sizeof(*tm));
    tm->tmAscent = m.ascent();
    tm->tmDescent = m.descent();
    tm->tmHeight = m.ascent() + m.descent();
    int em = font.pixelSize() > 0 ? font.pixelSize() : (int)(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    tm->tmInternalLeading = std::max(0, (int)tm->tmHeight - em);
    tm->tmExternalLeading = std::max(0, m.leading());
    tm->tmAveCharWidth = m.averageCharWidth();
    tm->tmMaxCharWidth = m.maxWidth();
    tm->tmWeight = font.weight();
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = font.italic() ? 1 : 0;
    tm->tmUnderlined = font.underline() ? 1 : 0;
    tm->tmStruckOut = font.strikeOut() ? 1 : 0;
    // Windows' pitch bit is set for variable-pitch fonts; the TrueType bit for scalable ones.
    tm->tmPitchAndFamily = (font.fixedPitch() ? 0 : 1) | 4;
}

} // namespace

QFont SFont::MakeQFont() const
{
    QFont font;
    QString face = QString::fromUtf8(log.lfFaceName, (int)strnlen(log.lfFaceName, LF_FACESIZE));
    switch (log.lfPitchAndFamily & 0xF0)
    {
        case FF_ROMAN:
            font.setStyleHint(QFont::Serif);
            break;
        case FF_MODERN:
            font.setStyleHint(QFont::Monospace);
            break;
        case FF_SCRIPT:
            font.setStyleHint(QFont::Cursive);
            break;
        case FF_DECORATIVE:
            font.setStyleHint(QFont::Decorative);
            break;
        default:
            font.setStyleHint((log.lfPitchAndFamily & 3) == FIXED_PITCH ? QFont::Monospace
                                                                        : QFont::SansSerif);
            break;
    }
    if (!face.isEmpty())
        font.setFamily(face);
    else
        font.setFamily(font.defaultFamily());
    // Negative heights are the character height, positive ones the cell height (ascent plus descent).
    if (log.lfHeight < 0)
        font.setPixelSize(std::max(1, (int)-log.lfHeight));
    else if (log.lfHeight > 0)
    {
        font.setPixelSize(log.lfHeight);
        int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != log.lfHeight)
            font.setPixelSize(std::max(1, (int)(log.lfHeight * (double)log.lfHeight / cell + 0.5)));
    }
    else
        font.setPixelSize(13);
    if (log.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp((int)log.lfWeight, 100, 900)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    if (log.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont FontOf(HFONT handle)
{
    auto* font = LookupAs<SFont>(handle, OBJ_FONT);
    if (!font)
        font = LookupAs<SFont>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
    return font->MakeQFont();
}

} // namespace gdi

using namespace gdi;

extern "C"
{

    HFONT WINAPI CreateFontIndirectA(const LOGFONTA* log)
    {
        if (!log)
            return nullptr;
        auto* font = new SFont;
        font->type = OBJ_FONT;
        font->log = *log;
        font->log.lfFaceName[LF_FACESIZE - 1] = 0;
        Register(font);
        return (HFONT)font;
    }

    HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                             DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                             DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face)
    {
        LOGFONTA log{};
        log.lfHeight = height;
        log.lfWidth = width;
        log.lfEscapement = escapement;
        log.lfOrientation = orientation;
        log.lfWeight = weight;
        log.lfItalic = (BYTE)italic;
        log.lfUnderline = (BYTE)underline;
        log.lfStrikeOut = (BYTE)strikeOut;
        log.lfCharSet = (BYTE)charSet;
        log.lfOutPrecision = (BYTE)outPrecision;
        log.lfClipPrecision = (BYTE)clipPrecision;
        log.lfQuality = (BYTE)quality;
        log.lfPitchAndFamily = (BYTE)pitchAndFamily;
        if (face)
            CopyField(log.lfFaceName, LF_FACESIZE, QByteArray(face));
        return CreateFontIndirectA(&log);
    }

    int WINAPI EnumFontFamiliesExA(HDC dc, LPLOGFONT filter, FONTENUMPROCA proc, LPARAM data, DWORD)
    {
        if (!LookupDc(dc) || !filter || !proc || !HaveFonts())
            return 0;
        QString wantedFace =
            QString::fromUtf8(filter->lfFaceName, (int)strnlen(filter->lfFaceName, LF_FACESIZE));
        int result = 1;
        // One call per face and character set, faces in the database's order.
        for (const QString& family : QFontDatabase::families())
        {
            if (!wantedFace.isEmpty() && family.compare(wantedFace, Qt::CaseInsensitive) != 0)
                continue;
            QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
            for (const SCharSet& set : kCharSets)
            {
                if (!systems.contains(set.system))
                    continue;
                if (filter->lfCharSet != DEFAULT_CHARSET && filter->lfCharSet != set.charSet)
                    continue;
                ENUMLOGFONTEXA font{};
                font.elfLogFont.lfHeight = 16;
                font.elfLogFont.lfWeight = FW_NORMAL;
                font.elfLogFont.lfCharSet = set.charSet;
                font.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
                font.elfLogFont.lfQuality = DEFAULT_QUALITY;
                bool fixed = QFontDatabase::isFixedPitch(family);
                font.elfLogFont.lfPitchAndFamily =
                    (BYTE)((fixed ? FIXED_PITCH : VARIABLE_PITCH) | (fixed ? FF_MODERN : FF_SWISS));
                QByteArray name = family.toUtf8();
                CopyField(font.elfLogFont.lfFaceName, LF_FACESIZE, name);
                CopyField(reinterpret_cast<char*>(font.elfFullName), LF_FULLFACESIZE, name);
                CopyField(reinterpret_cast<char*>(font.elfStyle), LF_FACESIZE, QByteArray("Regular"));
                CopyField(reinterpret_cast<char*>(font.elfScript), LF_FACESIZE, QByteArray(set.script));
                NEWTEXTMETRICEXA metrics{};
                QFont qfont(family);
                qfont.setPixelSize(16);
                FillMetrics(qfont, &metrics.ntmTm.tm);
                metrics.ntmTm.tm.tmCharSet = set.charSet;
                metrics.ntmTm.ntmSizeEM = 2048;
                metrics.ntmTm.ntmCellHeight = (UINT)metrics.ntmTm.tm.tmHeight;
                metrics.ntmTm.ntmAvgWidth = (UINT)metrics.ntmTm.tm.tmAveCharWidth;
                DWORD type = QFontDatabase::isScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
                result = proc(&font.elfLogFont, &metrics.ntmTm.tm, type, data);
                if (result == 0)
                    return 0;
            }
        }
        return result;
    }

    BOOL WINAPI GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !size || count < 0 || (!text && count > 0) || !HaveFonts())
            return FALSE;
        QFontMetrics metrics(DcFont(dc));
        size->cx = metrics.horizontalAdvance(FromText(text, count));
        size->cy = metrics.height();
        return TRUE;
    }

    BOOL WINAPI GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !metrics || !HaveFonts())
            return FALSE;
        FillMetrics(DcFont(dc), metrics);
        auto* font = LookupAs<SFont>(dc->font, OBJ_FONT);
        metrics->tmCharSet = font ? font->log.lfCharSet : ANSI_CHARSET;
        return TRUE;
    }

    int WINAPI GetTextCharset(HDC handle)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return DEFAULT_CHARSET;
        auto* font = LookupAs<SFont>(dc->font, OBJ_FONT);
        return font ? font->log.lfCharSet : ANSI_CHARSET;
    }

    BOOL WINAPI TextOutA(HDC handle, int x, int y, LPCSTR text, int count)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || count < 0 || (!text && count > 0) || !HaveFonts())
            return FALSE;
        RenderText(dc, x, y, FromText(text, count), DcFont(dc), nullptr);
        return TRUE;
    }

    BOOL WINAPI ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                            const INT*)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || (!text && count > 0))
            return FALSE;
        if (rect && (options & ETO_OPAQUE))
        {
            HBRUSH brush = CreateSolidBrush(dc->bkColor);
            FillRect(handle, rect, brush);
            DeleteObject(brush);
        }
        if (count == 0)
            return TRUE;
        if (!HaveFonts())
            return FALSE;
        // The rectangle, when given, already holds the background.
        int mode = dc->bkMode;
        if (rect && (options & ETO_OPAQUE))
            dc->bkMode = TRANSPARENT;
        RenderText(dc, x, y, FromText(text, (int)count), DcFont(dc),
                   rect && (options & ETO_CLIPPED) ? rect : nullptr);
        dc->bkMode = mode;
        return TRUE;
    }

    int WINAPI DrawTextA(HDC handle, LPCSTR text, int count, LPRECT rect, UINT format)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !rect || (!text && count != 0) || !HaveFonts())
            return 0;
        QString all = FromText(text, count);
        if (!(format & DT_NOPREFIX))
        {
            // "&x" marks a mnemonic (shown without the ampersand), "&&" is one ampersand.
            QString plain;
            for (int i = 0; i < all.size(); ++i)
            {
                if (all[i] == QLatin1Char('&') && i + 1 < all.size())
                    ++i;
                else if (all[i] == QLatin1Char('&'))
                    continue;
                plain += all[i];
            }
            all = plain;
        }
        if (format & DT_EXPANDTABS)
            all.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));
        QFont font = DcFont(dc);
        QFontMetrics metrics(font);
        int lineHeight = metrics.height();
        int rectWidth = rect->right - rect->left;
        QStringList lines;
        if (format & DT_SINGLELINE)
            lines << all;
        else
        {
            QString normalised = all;
            normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString& paragraph : normalised.split(QLatin1Char('\n')))
            {
                if (!(format & DT_WORDBREAK))
                {
                    lines << paragraph;
                    continue;
                }
                // Greedy wrapping at spaces; a word wider than the rectangle stays whole on its line.
                QString current;
                for (const QString& word : paragraph.split(QLatin1Char(' ')))
                {
                    QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                    if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > rectWidth)
                    {
                        lines << current;
                        current = word;
                    }
                    else
                        current = candidate;
                }
                lines << current;
            }
        }
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, (int)metrics.horizontalAdvance(line));
        int total = lineHeight * (int)lines.size();
        if (format & DT_CALCRECT)
        {
            if (!(format & DT_WORDBREAK) || widest > rectWidth)
                rect->right = rect->left + widest;
            rect->bottom = rect->top + total;
            return total;
        }
        int y = rect->top;
        if (format & DT_SINGLELINE)
        {
            if (format & DT_VCENTER)
                y = (rect->top + rect->bottom - lineHeight) / 2;
            else if (format & DT_BOTTOM)
                y = rect->bottom - lineHeight;
        }
        const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
        int lineY = y;
        for (const QString& line : lines)
        {
            int width = metrics.horizontalAdvance(line);
            int x = rect->left;
            if (format & DT_CENTER)
                x = (rect->left + rect->right - width) / 2;
            else if (format & DT_RIGHT)
                x = rect->right - width;
            RenderText(dc, x, lineY, line, font, clip);
            lineY += lineHeight;
        }
        // With vertical placement the result is the offset of the text's bottom from the rectangle's top.
        if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
            return y + total - rect->top;
        return total;
    }

} // extern "C"
