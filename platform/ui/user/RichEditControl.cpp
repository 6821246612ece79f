// The rich edit control over QTextEdit: character and paragraph formats, and its content streamed in and
// out as plain text or as RTF (the subset it writes: font and colour tables, faces, sizes, colours, bold,
// italic, underline, strike-out, paragraph alignment and indents).

#include "ui/RichEdit.h"
#include "ui/user/Controls.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ui
{
namespace
{

const double kTwipsPerPoint = 20.0;

// ---- RTF out ------------------------------------------------------------------------------------------

void AppendEscaped(std::string& out, const QString& text)
{
    for (QChar c : text)
    {
        ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
        {
            out += '\\';
            out += (char)u;
        }
        else if (u == '\t')
            out += "\\tab ";
        else if (u == 0x2028 || u == '\n')
            out += "\\line ";
        else if (u < 0x80)
            out += (char)u;
        else
            out += "\\u" + std::to_string((short)u) + "?";
    }
}

// The character set a format carries (CHARFORMAT's bCharSet), 0 when none was given.
int CharSetOf(const QTextCharFormat& format)
{
    QVariant value = format.property(QTextFormat::UserProperty);
    return value.isValid() ? value.toInt() : 0;
}

std::string WriteRtf(QTextDocument* document, int from, int to)
{
    // A font of the table is a face in a character set.
    std::vector<std::pair<QString, int>> fonts;
    std::vector<QColor> colors;
    auto fontIndex = [&](const QString& face, int charSet)
    {
        auto at = std::find(fonts.begin(), fonts.end(), std::make_pair(face, charSet));
        if (at != fonts.end())
            return (int)(at - fonts.begin());
        fonts.emplace_back(face, charSet);
        return (int)fonts.size() - 1;
    };
    auto colorIndex = [&](const QColor& color)
    {
        auto at = std::find(colors.begin(), colors.end(), color);
        if (at != colors.end())
            return (int)(at - colors.begin()) + 1;
        colors.push_back(color);
        return (int)colors.size();
    };
    std::string body;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    {
        int blockEnd = block.position() + block.length();
        if (blockEnd <= from || block.position() >= to)
            continue;
        QTextBlockFormat paragraph = block.blockFormat();
        body += "\\pard";
        Qt::Alignment align = paragraph.alignment();
        body += (align & Qt::AlignHCenter) ? "\\qc" : (align & Qt::AlignRight) ? "\\qr" : "\\ql";
        if (paragraph.leftMargin() > 0)
            body += "\\li" + std::to_string((int)(paragraph.leftMargin() * 15));
        if (paragraph.rightMargin() > 0)
            body += "\\ri" + std::to_string((int)(paragraph.rightMargin() * 15));
        if (paragraph.textIndent() != 0)
            body += "\\fi" + std::to_string((int)(paragraph.textIndent() * 15));
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            QTextFragment fragment = it.fragment();
            int start = std::max(from, fragment.position());
            int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            QTextCharFormat format = fragment.charFormat();
            QFont font = format.font();
            body += "{\\f" + std::to_string(fontIndex(font.family(), CharSetOf(format)));
            double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
            body += "\\fs" + std::to_string((int)(points * 2 + 0.5));
            if (format.foreground().style() != Qt::NoBrush)
                body += "\\cf" + std::to_string(colorIndex(format.foreground().color()));
            if (font.bold())
                body += "\\b";
            if (font.italic())
                body += "\\i";
            if (font.underline())
                body += "\\ul";
            if (font.strikeOut())
                body += "\\strike";
            body += ' ';
            AppendEscaped(body, fragment.text().mid(start - fragment.position(), end - start));
            body += '}';
        }
        if (blockEnd - 1 < to && block.next().isValid())
            body += "\\par\n";
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
    {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].second) + " ";
        AppendEscaped(out, fonts[i].first);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
               std::to_string(c.blue()) + ";";
    out += "}\n" + body + "}\n";
    return out;
}

// ---- RTF in -------------------------------------------------------------------------------------------

struct SRtfState
{
    QTextCharFormat chars;
    QTextBlockFormat paragraph;
    int skip = 0; // inside a destination that is not text
    int uc = 1;
};

// Reads the subset of RTF and inserts it at the cursor; false when it is no RTF at all.
bool ReadRtf(const std::string& data, QTextCursor& cursor, const QTextCharFormat& base)
{
    if (data.compare(0, 5, "{\\rtf") != 0)
        return false;
    std::map<int, QString> fonts;
    std::map<int, int> fontCharSets;
    std::vector<QColor> colors{QColor()};
    std::vector<SRtfState> stack;
    SRtfState state;
    state.chars = base;
    enum
    {
        Text,
        FontTable,
        ColorTable
    } destination = Text;
    int fontNumber = 0;
    QString fontName;
    int red = 0, green = 0, blue = 0;
    std::string pendingBytes;
    // A paragraph takes the paragraph format in force when its first text comes (\pard and the
    // alignment words stand before the text they format).
    bool paragraphStarted = false;
    auto startParagraph = [&]()
    {
        if (paragraphStarted)
            return;
        cursor.setBlockFormat(state.paragraph);
        paragraphStarted = true;
    };
    auto insertText = [&](const QString& text)
    {
        if (destination == FontTable)
            fontName += text;
        else if (destination == Text && state.skip == 0)
        {
            startParagraph();
            cursor.insertText(text, state.chars);
        }
    };
    auto flush = [&]()
    {
        if (pendingBytes.empty())
            return;
        QString text = QString::fromLatin1(pendingBytes.data(), (int)pendingBytes.size());
        pendingBytes.clear();
        insertText(text);
    };
    size_t i = 0;
    int depth = 0;
    int tableDepth = -1;
    while (i < data.size())
    {
        char c = data[i];
        if (c == '{')
        {
            flush();
            stack.push_back(state);
            ++depth;
            ++i;
            continue;
        }
        if (c == '}')
        {
            flush();
            if (destination == FontTable && depth == tableDepth + 1 && !fontName.isEmpty())
            {
                fonts[fontNumber] = fontName.trimmed().remove(';');
                fontName.clear();
            }
            if (depth == tableDepth)
            {
                destination = Text;
                tableDepth = -1;
            }
            if (!stack.empty())
            {
                state = stack.back();
                stack.pop_back();
            }
            --depth;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n')
        {
            ++i;
            continue;
        }
        if (c != '\\')
        {
            if (destination == ColorTable && c == ';')
            {
                colors.push_back(QColor(red, green, blue));
                red = green = blue = 0;
            }
            else if (destination == FontTable && c == ';')
            {
                flush();
                fonts[fontNumber] = fontName.trimmed();
                fontName.clear();
            }
            else if (destination != ColorTable)
                pendingBytes += c;
            ++i;
            continue;
        }
        // A control word or symbol.
        ++i;
        if (i >= data.size())
            break;
        char next = data[i];
        if (next == '\\' || next == '{' || next == '}')
        {
            pendingBytes += next;
            ++i;
            continue;
        }
        if (next == '\'')
        {
            if (i + 2 < data.size())
            {
                int value = (int)strtol(data.substr(i + 1, 2).c_str(), nullptr, 16);
                pendingBytes += (char)value;
            }
            i += 3;
            continue;
        }
        if (next == '*')
        {
            state.skip = 1;
            ++i;
            continue;
        }
        if (!isalpha((unsigned char)next))
        {
            if (next == '~')
                pendingBytes += ' ';
            ++i;
            continue;
        }
        size_t start = i;
        while (i < data.size() && isalpha((unsigned char)data[i]))
            ++i;
        std::string word = data.substr(start, i - start);
        bool hasValue = false;
        int value = 0;
        size_t numberStart = i;
        if (i < data.size() && (data[i] == '-' || isdigit((unsigned char)data[i])))
        {
            ++i;
            while (i < data.size() && isdigit((unsigned char)data[i]))
                ++i;
            value = atoi(data.substr(numberStart, i - numberStart).c_str());
            hasValue = true;
        }
        if (i < data.size() && data[i] == ' ')
            ++i;
        flush();
        bool on = !hasValue || value != 0;
        if (word == "fonttbl")
        {
            destination = FontTable;
            tableDepth = depth;
        }
        else if (word == "colortbl")
        {
            destination = ColorTable;
            tableDepth = depth;
        }
        else if (word == "red")
            red = value;
        else if (word == "green")
            green = value;
        else if (word == "blue")
            blue = value;
        else if (word == "f")
        {
            if (destination == FontTable)
                fontNumber = value;
            else if (fonts.count(value))
            {
                state.chars.setFontFamilies({fonts[value]});
                state.chars.setProperty(QTextFormat::UserProperty, fontCharSets[value]);
            }
        }
        else if (word == "fcharset")
        {
            if (destination == FontTable)
                fontCharSets[fontNumber] = value;
        }
        else if (word == "fs")
            state.chars.setFontPointSize(value / 2.0);
        else if (word == "cf")
        {
            if (value > 0 && value < (int)colors.size())
                state.chars.setForeground(colors[(size_t)value]);
            else
                state.chars.clearForeground();
        }
        else if (word == "b")
            state.chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            state.chars.setFontItalic(on);
        else if (word == "ul")
            state.chars.setFontUnderline(on);
        else if (word == "ulnone")
            state.chars.setFontUnderline(false);
        else if (word == "strike")
            state.chars.setFontStrikeOut(on);
        else if (word == "plain")
            state.chars = base;
        else if (word == "pard")
            state.paragraph = QTextBlockFormat();
        else if (word == "ql")
            state.paragraph.setAlignment(Qt::AlignLeft);
        else if (word == "qr")
            state.paragraph.setAlignment(Qt::AlignRight);
        else if (word == "qc")
            state.paragraph.setAlignment(Qt::AlignHCenter);
        else if (word == "qj")
            state.paragraph.setAlignment(Qt::AlignJustify);
        else if (word == "li")
            state.paragraph.setLeftMargin(value / 15.0);
        else if (word == "ri")
            state.paragraph.setRightMargin(value / 15.0);
        else if (word == "fi")
            state.paragraph.setTextIndent(value / 15.0);
        else if (word == "par")
        {
            if (destination == Text && state.skip == 0)
            {
                startParagraph();
                cursor.insertBlock(state.paragraph, state.chars);
                paragraphStarted = false;
            }
        }
        else if (word == "line")
            insertText(QString(QChar(0x2028)));
        else if (word == "tab")
            insertText(QStringLiteral("\t"));
        else if (word == "uc")
            state.uc = value;
        else if (word == "u")
        {
            insertText(QString(QChar((ushort)(short)value)));
            // Skip the stand-in characters that follow.
            for (int k = 0;
                 k < state.uc && i < data.size() && data[i] != '\\' && data[i] != '{' && data[i] != '}'; ++k)
                ++i;
        }
        // What is no text of the document: its description, styles, pictures and objects. The text of
        // other groups (headers, footers, notes) is kept in place as text.
        else if (word == "info" || word == "stylesheet" || word == "pict" || word == "object")
            state.skip = 1;
    }
    flush();
    return true;
}

// ---- The control --------------------------------------------------------------------------------------

class CRichEdit : public CControl
{
public:
    CRichEdit(CWindow* w, QWidget* parent) : CControl(w)
    {
        mEdit = new QTextEdit(parent);
        mEdit->setAcceptRichText(false);
        mEdit->setReadOnly(w->style & ES_READONLY);
        mEdit->setFrameStyle(((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE))
                                 ? (QFrame::StyledPanel | QFrame::Sunken)
                                 : QFrame::NoFrame);
        mEdit->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
        mEdit->setLineWrapMode((w->style & (WS_HSCROLL | ES_AUTOHSCROLL)) && !(w->style & ES_MULTILINE)
                                   ? QTextEdit::NoWrap
                                   : QTextEdit::WidgetWidth);
        mEdit->setPlainText(FromText(w->text.c_str()));
        QObject::connect(mEdit, &QTextEdit::textChanged, mEdit,
                         [this]()
                         {
                             if (!mSilent && (mEventMask & ENM_CHANGE))
                             {
                                 NotifyCommand(EN_UPDATE);
                                 NotifyCommand(EN_CHANGE);
                             }
                         });
        QObject::connect(mEdit, &QTextEdit::cursorPositionChanged, mEdit, [this]() { SelectionChanged(); });
        QObject::connect(mEdit, &QTextEdit::selectionChanged, mEdit, [this]() { SelectionChanged(); });
    }

    QWidget* Widget() const override { return mEdit; }
    LRESULT DialogCode() const override
    {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (Style() & ES_MULTILINE)
            code |= DLGC_WANTALLKEYS;
        return code;
    }

    void SelectionChanged()
    {
        if (mSilent || !(mEventMask & ENM_SELCHANGE))
            return;
        CHARRANGE range = Range();
        if (range.cpMin == mLastRange.cpMin && range.cpMax == mLastRange.cpMax)
            return;
        mLastRange = range;
        SELCHANGE info{};
        info.chrg = range;
        info.seltyp = range.cpMin == range.cpMax
                          ? SEL_EMPTY
                          : (range.cpMax - range.cpMin > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT);
        NotifyParent(&info.nmhdr, EN_SELCHANGE);
    }

    CHARRANGE Range() const
    {
        QTextCursor c = mEdit->textCursor();
        return {(LONG)c.selectionStart(), (LONG)c.selectionEnd()};
    }

    void SetRange(LONG from, LONG to)
    {
        int end = mEdit->document()->characterCount() - 1;
        if (from < 0)
        {
            QTextCursor c = mEdit->textCursor();
            c.clearSelection();
            mEdit->setTextCursor(c);
            return;
        }
        if (to < 0 || to > end)
            to = end;
        from = std::min<LONG>(from, end);
        QTextCursor c(mEdit->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        mEdit->setTextCursor(c);
    }

    // Windows' text: paragraphs end with "\r\n".
    QString Text() const { return mEdit->toPlainText().replace('\n', QStringLiteral("\r\n")); }

    void GetFormat(CHARFORMAT* out, const QTextCharFormat& format, DWORD mask)
    {
        QFont font = format.font();
        out->dwMask = mask;
        out->dwEffects = 0;
        if (font.bold())
            out->dwEffects |= CFE_BOLD;
        if (font.italic())
            out->dwEffects |= CFE_ITALIC;
        if (font.underline())
            out->dwEffects |= CFE_UNDERLINE;
        if (font.strikeOut())
            out->dwEffects |= CFE_STRIKEOUT;
        double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
        out->yHeight = (LONG)(points * kTwipsPerPoint + 0.5);
        out->yOffset = 0;
        if (format.foreground().style() == Qt::NoBrush)
            out->dwEffects |= CFE_AUTOCOLOR;
        out->crTextColor = RefFromColor(format.foreground().color());
        out->bCharSet = format.property(QTextFormat::UserProperty).isValid()
                            ? (BYTE)format.property(QTextFormat::UserProperty).toInt()
                            : 0;
        out->bPitchAndFamily = 0;
        CopyText(ToText(font.family()), out->szFaceName, sizeof(out->szFaceName));
    }

    QTextCharFormat Apply(const CHARFORMAT* in)
    {
        QTextCharFormat format;
        DWORD m = in->dwMask;
        if (m & CFM_BOLD)
            format.setFontWeight((in->dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        if (m & CFM_ITALIC)
            format.setFontItalic(in->dwEffects & CFE_ITALIC);
        if (m & CFM_UNDERLINE)
            format.setFontUnderline(in->dwEffects & CFE_UNDERLINE);
        if (m & CFM_STRIKEOUT)
            format.setFontStrikeOut(in->dwEffects & CFE_STRIKEOUT);
        if ((m & CFM_SIZE) && in->yHeight > 0)
            format.setFontPointSize(in->yHeight / kTwipsPerPoint);
        if (m & CFM_FACE)
            format.setFontFamilies({FromText(in->szFaceName)});
        if (m & CFM_CHARSET)
            format.setProperty(QTextFormat::UserProperty, (int)in->bCharSet);
        if (m & CFM_COLOR)
        {
            if (in->dwEffects & CFE_AUTOCOLOR)
                format.clearForeground();
            else
                format.setForeground(ColorFromRef(in->crTextColor));
        }
        return format;
    }

    // The flags of the attributes the same over the whole selection.
    DWORD UniformMask(const QTextCursor& selection)
    {
        DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE | CFM_COLOR |
                     CFM_CHARSET;
        if (!selection.hasSelection())
            return mask;
        QTextCharFormat first;
        bool haveFirst = false;
        int from = selection.selectionStart(), to = selection.selectionEnd();
        for (QTextBlock block = mEdit->document()->findBlock(from); block.isValid() && block.position() < to;
             block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                QTextFragment f = it.fragment();
                if (f.position() + f.length() <= from || f.position() >= to)
                    continue;
                QTextCharFormat fmt = f.charFormat();
                if (!haveFirst)
                {
                    first = fmt;
                    haveFirst = true;
                    continue;
                }
                if (fmt.font().bold() != first.font().bold())
                    mask &= ~(DWORD)CFM_BOLD;
                if (fmt.font().italic() != first.font().italic())
                    mask &= ~(DWORD)CFM_ITALIC;
                if (fmt.font().underline() != first.font().underline())
                    mask &= ~(DWORD)CFM_UNDERLINE;
                if (fmt.font().strikeOut() != first.font().strikeOut())
                    mask &= ~(DWORD)CFM_STRIKEOUT;
                if (fmt.font().pointSizeF() != first.font().pointSizeF())
                    mask &= ~(DWORD)CFM_SIZE;
                if (fmt.font().family() != first.font().family())
                    mask &= ~(DWORD)(CFM_FACE | CFM_CHARSET);
                if (fmt.foreground() != first.foreground())
                    mask &= ~(DWORD)CFM_COLOR;
            }
        return mask;
    }

    QByteArray ReadStream(EDITSTREAM* stream)
    {
        QByteArray data;
        BYTE buffer[4096];
        for (;;)
        {
            LONG done = 0;
            DWORD error = stream->pfnCallback(stream->dwCookie, buffer, (LONG)sizeof(buffer), &done);
            if (error)
            {
                stream->dwError = error;
                break;
            }
            if (done <= 0)
                break;
            data.append((const char*)buffer, done);
        }
        return data;
    }

    LONG WriteStream(EDITSTREAM* stream, const std::string& data)
    {
        LONG written = 0;
        size_t at = 0;
        while (at < data.size())
        {
            LONG chunk = (LONG)std::min<size_t>(4096, data.size() - at);
            LONG done = 0;
            DWORD error = stream->pfnCallback(stream->dwCookie, (LPBYTE)(data.data() + at), chunk, &done);
            if (error)
            {
                stream->dwError = error;
                break;
            }
            if (done <= 0)
                break;
            at += (size_t)done;
            written += done;
        }
        return written;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        handled = true;
        switch (message)
        {
            case WM_SETTEXT:
                mSilent = true;
                mEdit->setPlainText(
                    lParam ? FromText((LPCSTR)lParam).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                           : QString());
                mSilent = false;
                return TRUE;
            case WM_GETTEXT:
                return CopyText(ToText(Text()), (LPSTR)lParam, (int)wParam);
            case WM_GETTEXTLENGTH:
                return (LRESULT)ToText(Text()).size();
            case EM_EXGETSEL:
                if (lParam)
                    *(CHARRANGE*)lParam = Range();
                return 0;
            case EM_EXSETSEL:
            {
                if (!lParam)
                    return 0;
                auto* range = (const CHARRANGE*)lParam;
                SetRange(range->cpMin, range->cpMax);
                return Range().cpMax;
            }
            case EM_GETSEL:
            {
                CHARRANGE r = Range();
                if (wParam)
                    *(DWORD*)wParam = (DWORD)r.cpMin;
                if (lParam)
                    *(DWORD*)lParam = (DWORD)r.cpMax;
                return MAKELRESULT(std::min<LONG>(r.cpMin, 0xFFFF), std::min<LONG>(r.cpMax, 0xFFFF));
            }
            case EM_SETSEL:
                SetRange((LONG)(INT_PTR)wParam, (LONG)lParam);
                return 0;
            case EM_GETSELTEXT:
            {
                std::string text =
                    ToText(mEdit->textCursor().selectedText().replace(QChar(0x2029), QStringLiteral("\r")));
                if (lParam)
                    strcpy((char*)lParam, text.c_str());
                return (LRESULT)text.size();
            }
            case EM_REPLACESEL:
                mEdit->textCursor().insertText(lParam ? FromText((LPCSTR)lParam) : QString());
                return 0;
            case EM_GETTEXTRANGE:
            {
                auto* range = (TEXTRANGE*)lParam;
                if (!range || !range->lpstrText)
                    return 0;
                QString all = mEdit->toPlainText();
                LONG end = range->chrg.cpMax < 0 ? (LONG)all.size() : range->chrg.cpMax;
                std::string text = ToText(all.mid(range->chrg.cpMin, end - range->chrg.cpMin));
                strcpy(range->lpstrText, text.c_str());
                return (LRESULT)text.size();
            }
            case EM_SETCHARFORMAT:
            {
                auto* in = (const CHARFORMAT*)lParam;
                if (!in)
                    return FALSE;
                QTextCharFormat format = Apply(in);
                if (wParam & SCF_ALL)
                {
                    QTextCursor all(mEdit->document());
                    all.select(QTextCursor::Document);
                    all.mergeCharFormat(format);
                    mEdit->mergeCurrentCharFormat(format);
                }
                else if (wParam & (SCF_SELECTION | SCF_WORD))
                {
                    QTextCursor c = mEdit->textCursor();
                    if ((wParam & SCF_WORD) && !c.hasSelection())
                        c.select(QTextCursor::WordUnderCursor);
                    if (c.hasSelection())
                        c.mergeCharFormat(format);
                    mEdit->mergeCurrentCharFormat(format);
                }
                else
                {
                    mDefault.merge(format);
                    mEdit->mergeCurrentCharFormat(format);
                    QFont font = mEdit->document()->defaultFont();
                    QTextCharFormat probe;
                    probe.setFont(font);
                    probe.merge(format);
                    mEdit->document()->setDefaultFont(probe.font());
                }
                return TRUE;
            }
            case EM_GETCHARFORMAT:
            {
                auto* out = (CHARFORMAT*)lParam;
                if (!out)
                    return 0;
                if (wParam == SCF_DEFAULT)
                {
                    QTextCharFormat format;
                    format.setFont(mEdit->document()->defaultFont());
                    format.merge(mDefault);
                    GetFormat(out, format,
                              CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE |
                                  CFM_COLOR | CFM_CHARSET);
                }
                else
                {
                    QTextCursor c = mEdit->textCursor();
                    QTextCharFormat format =
                        c.hasSelection() ? FormatAt(c.selectionStart() + 1) : mEdit->currentCharFormat();
                    GetFormat(out, format, UniformMask(c));
                }
                return (LRESULT)out->dwMask;
            }
            case EM_SETPARAFORMAT:
            {
                auto* in = (const PARAFORMAT*)lParam;
                if (!in)
                    return FALSE;
                QTextBlockFormat block;
                if (in->dwMask & PFM_ALIGNMENT)
                    block.setAlignment(in->wAlignment == PFA_CENTER  ? Qt::AlignHCenter
                                       : in->wAlignment == PFA_RIGHT ? Qt::AlignRight
                                                                     : Qt::AlignLeft);
                if (in->dwMask & PFM_STARTINDENT)
                    block.setLeftMargin(in->dxStartIndent / 15.0);
                if (in->dwMask & PFM_RIGHTINDENT)
                    block.setRightMargin(in->dxRightIndent / 15.0);
                if (in->dwMask & PFM_OFFSET)
                    block.setTextIndent(-in->dxOffset / 15.0);
                QTextCursor c = mEdit->textCursor();
                c.mergeBlockFormat(block);
                return TRUE;
            }
            case EM_GETPARAFORMAT:
            {
                auto* out = (PARAFORMAT*)lParam;
                if (!out)
                    return 0;
                QTextBlockFormat block = mEdit->textCursor().blockFormat();
                out->dwMask = PFM_ALIGNMENT | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
                Qt::Alignment align = block.alignment();
                out->wAlignment = (align & Qt::AlignHCenter) ? PFA_CENTER
                                  : (align & Qt::AlignRight) ? PFA_RIGHT
                                                             : PFA_LEFT;
                out->dxStartIndent = (LONG)(block.leftMargin() * 15);
                out->dxRightIndent = (LONG)(block.rightMargin() * 15);
                out->dxOffset = (LONG)(-block.textIndent() * 15);
                out->cTabCount = 0;
                return (LRESULT)out->dwMask;
            }
            case EM_STREAMIN:
            {
                auto* stream = (EDITSTREAM*)lParam;
                if (!stream || !stream->pfnCallback)
                    return 0;
                stream->dwError = 0;
                QByteArray data = ReadStream(stream);
                mSilent = true;
                QTextCursor c = mEdit->textCursor();
                if (!(wParam & SFF_SELECTION))
                {
                    mEdit->clear();
                    c = QTextCursor(mEdit->document());
                }
                c.beginEditBlock();
                c.removeSelectedText();
                int start = c.position();
                // What the stream does not set is the control's default format.
                QTextCharFormat base;
                base.setFont(mEdit->document()->defaultFont());
                base.merge(mDefault);
                bool rtf = (wParam & 0xF) == SF_RTF || (wParam & 0xF) == SF_RTFNOOBJS;
                // RTF says which runs are bold, italic, underlined or struck out: the others are not,
                // whatever the default format has.
                QTextCharFormat plain = base;
                if (rtf)
                {
                    plain.setFontWeight(QFont::Normal);
                    plain.setFontItalic(false);
                    plain.setFontUnderline(false);
                    plain.setFontStrikeOut(false);
                }
                if (!rtf || !ReadRtf(data.toStdString(), c, plain))
                    c.insertText(
                        QString::fromUtf8(data).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), base);
                c.endEditBlock();
                mEdit->setTextCursor(c);
                mSilent = false;
                if (mEventMask & ENM_CHANGE)
                    NotifyCommand(EN_CHANGE);
                return c.position() - start;
            }
            case EM_STREAMOUT:
            {
                auto* stream = (EDITSTREAM*)lParam;
                if (!stream || !stream->pfnCallback)
                    return 0;
                stream->dwError = 0;
                QTextCursor c = mEdit->textCursor();
                int from = 0, to = mEdit->document()->characterCount() - 1;
                if ((wParam & SFF_SELECTION) && c.hasSelection())
                {
                    from = c.selectionStart();
                    to = c.selectionEnd();
                }
                bool rtf = (wParam & 0xF) == SF_RTF || (wParam & 0xF) == SF_RTFNOOBJS;
                std::string data;
                if (rtf)
                    data = WriteRtf(mEdit->document(), from, to);
                else
                {
                    QString all = mEdit->toPlainText().mid(from, to - from);
                    data = ToText(all.replace('\n', QStringLiteral("\r\n")));
                }
                return WriteStream(stream, data);
            }
            case EM_SETEVENTMASK:
            {
                DWORD old = mEventMask;
                mEventMask = (DWORD)lParam;
                return (LRESULT)old;
            }
            case EM_GETEVENTMASK:
                return (LRESULT)mEventMask;
            case EM_SETBKGNDCOLOR:
            {
                QPalette palette = mEdit->palette();
                palette.setColor(QPalette::Base, wParam ? ColorFromRef(GetSysColor(COLOR_WINDOW))
                                                        : ColorFromRef((COLORREF)lParam));
                mEdit->setPalette(palette);
                return 0;
            }
            case EM_EXLIMITTEXT:
            case EM_LIMITTEXT:
                mLimit = lParam ? (LONG)lParam : 32767;
                return 0;
            case EM_GETLIMITTEXT:
                return mLimit;
            case EM_SETREADONLY:
                mEdit->setReadOnly(wParam != 0);
                return TRUE;
            case EM_SETOPTIONS:
            {
                DWORD options = mOptions;
                switch (wParam)
                {
                    case ECOOP_SET:
                        options = (DWORD)lParam;
                        break;
                    case ECOOP_OR:
                        options |= (DWORD)lParam;
                        break;
                    case ECOOP_AND:
                        options &= (DWORD)lParam;
                        break;
                    case ECOOP_XOR:
                        options ^= (DWORD)lParam;
                        break;
                    default:
                        break;
                }
                mOptions = options;
                mEdit->setReadOnly(options & ECO_READONLY);
                return (LRESULT)mOptions;
            }
            case EM_GETOPTIONS:
                return (LRESULT)mOptions;
            case EM_HIDESELECTION:
                return 0;
            case EM_CANPASTE:
                return mEdit->canPaste();
            case EM_CANUNDO:
                return mEdit->document()->isUndoAvailable();
            case EM_CANREDO:
                return mEdit->document()->isRedoAvailable();
            case EM_UNDO:
            case WM_UNDO:
                mEdit->undo();
                return TRUE;
            case EM_REDO:
                mEdit->redo();
                return TRUE;
            case EM_EMPTYUNDOBUFFER:
                mEdit->document()->clearUndoRedoStacks();
                return 0;
            case EM_SETUNDOLIMIT:
                return (LRESULT)wParam;
            case EM_FINDTEXT:
            case EM_FINDTEXTEX:
            {
                auto* find = (FINDTEXTEX*)lParam;
                if (!find || !find->lpstrText)
                    return -1;
                QTextDocument::FindFlags flags;
                if (!(wParam & FR_DOWN))
                    flags |= QTextDocument::FindBackward;
                if (wParam & FR_MATCHCASE)
                    flags |= QTextDocument::FindCaseSensitively;
                if (wParam & FR_WHOLEWORD)
                    flags |= QTextDocument::FindWholeWords;
                QTextCursor from(mEdit->document());
                from.setPosition(
                    std::clamp<int>(find->chrg.cpMin, 0, mEdit->document()->characterCount() - 1));
                QTextCursor found = mEdit->document()->find(FromText(find->lpstrText), from, flags);
                if (found.isNull() ||
                    (find->chrg.cpMax >= 0 && (wParam & FR_DOWN) && found.selectionEnd() > find->chrg.cpMax))
                    return -1;
                if (message == EM_FINDTEXTEX)
                    find->chrgText = {(LONG)found.selectionStart(), (LONG)found.selectionEnd()};
                return found.selectionStart();
            }
            case EM_GETLINECOUNT:
                return mEdit->document()->blockCount();
            case EM_LINEINDEX:
            {
                int line = (int)(INT_PTR)wParam;
                QTextBlock block =
                    line < 0 ? mEdit->textCursor().block() : mEdit->document()->findBlockByNumber(line);
                return block.isValid() ? block.position() : -1;
            }
            case EM_EXLINEFROMCHAR:
            case EM_LINEFROMCHAR:
                return mEdit->document()
                    ->findBlock((int)lParam >= 0 && message == EM_EXLINEFROMCHAR ? (int)lParam : (int)wParam)
                    .blockNumber();
            case EM_LINELENGTH:
                return mEdit->document()->findBlock((int)wParam).length() - 1;
            case EM_SCROLLCARET:
                mEdit->ensureCursorVisible();
                return 0;
            case EM_SELECTIONTYPE:
                return mEdit->textCursor().hasSelection() ? SEL_TEXT : SEL_EMPTY;
            case EM_REQUESTRESIZE:
            case EM_SETTARGETDEVICE:
                return TRUE;
            case WM_CUT:
                mEdit->cut();
                return 0;
            case WM_COPY:
                mEdit->copy();
                return 0;
            case WM_PASTE:
                mEdit->paste();
                return 0;
            case WM_CLEAR:
                mEdit->textCursor().removeSelectedText();
                return 0;
            case WM_GETDLGCODE:
            {
                LRESULT code = DialogCode();
                if ((code & DLGC_WANTALLKEYS) && lParam)
                {
                    const MSG* msg = (const MSG*)lParam;
                    if (msg->message == WM_KEYDOWN &&
                        (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
                         (msg->wParam == VK_RETURN && !(Style() & ES_WANTRETURN))))
                        code &= ~(LRESULT)DLGC_WANTALLKEYS;
                }
                return code;
            }
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return FocusCommand(message, EN_SETFOCUS, EN_KILLFOCUS, true, handled);
            default:
                handled = false;
                return 0;
        }
    }

    QTextCharFormat FormatAt(int position) const
    {
        QTextCursor c(mEdit->document());
        c.setPosition(position);
        return c.charFormat();
    }

private:
    QTextEdit* mEdit;
    QTextCharFormat mDefault;
    DWORD mEventMask = 0;
    DWORD mOptions = 0;
    LONG mLimit = 32767;
    bool mSilent = false;
    CHARRANGE mLastRange{-1, -1};
};

CControl* MakeRichEdit(CWindow* w, QWidget* parent)
{
    return new CRichEdit(w, parent);
}

} // namespace

void RegisterRichEditClasses()
{
    RegisterBuiltInClass(RICHEDIT_CLASS, ControlProc, CS_DBLCLKS, MakeRichEdit);
    RegisterBuiltInClass(RICHEDIT_CLASS10A, ControlProc, CS_DBLCLKS, MakeRichEdit);
}

} // namespace ui
