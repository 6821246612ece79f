#include "uikit/StyledEdit.h"

#include "ui/CommCtrl.h"

#include <algorithm>
#include <cstring>

namespace
{
const LONG kTwipsPerPoint = 20;

// Stream callbacks over a byte block: reading from an offset, writing at its end.
struct SBlockStream
{
    CHandle* block;
    ULONG at;
};

DWORD CALLBACK ReadBlock(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    auto* stream = reinterpret_cast<SBlockStream*>(cookie);
    const ULONG left = stream->block->GetSize() - stream->at;
    const ULONG n = std::min<ULONG>(left, static_cast<ULONG>(std::max<LONG>(count, 0)));
    if (n > 0)
        std::memcpy(buffer, stream->block->GetPtr(stream->at), n);
    stream->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK WriteBlock(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    auto* stream = reinterpret_cast<SBlockStream*>(cookie);
    stream->block->Append(buffer, static_cast<ULONG>(count));
    *done = count;
    return 0;
}

CHARFORMAT EmptyCharFormat(DWORD mask)
{
    CHARFORMAT format = {};
    format.cbSize = sizeof(format);
    format.dwMask = mask;
    return format;
}
} // namespace

void CStyledEdit::ApplyCharFormat(CHARFORMAT& format, bool setDefault)
{
    SetSelectionCharFormat(format);
    if (setDefault)
        SetDefaultCharFormat(format);
}

CHARFORMAT CStyledEdit::SelectionFormat()
{
    CHARFORMAT format = EmptyCharFormat(0);
    GetSelectionCharFormat(format);
    return format;
}

void CStyledEdit::SetFont(const LOGFONT* font, bool setDefault)
{
    if (!font)
        return;
    CHARFORMAT format = EmptyCharFormat(CFM_FACE | CFM_CHARSET);
    format.bCharSet = font->lfCharSet;
    std::strncpy(format.szFaceName, font->lfFaceName, sizeof(format.szFaceName) - 1);
    ApplyCharFormat(format, setDefault);
}

bool CStyledEdit::GetFont(CString& face, BYTE& charSet)
{
    CHARFORMAT format = SelectionFormat();
    if ((format.dwMask & (CFM_FACE | CFM_CHARSET)) != (CFM_FACE | CFM_CHARSET))
        return false;
    face = format.szFaceName;
    charSet = format.bCharSet;
    return true;
}

void CStyledEdit::SetSize(LONG points, bool setDefault)
{
    CHARFORMAT format = EmptyCharFormat(CFM_SIZE);
    format.yHeight = points * kTwipsPerPoint;
    ApplyCharFormat(format, setDefault);
}

LONG CStyledEdit::GetSize()
{
    return SelectionFormat().yHeight / kTwipsPerPoint;
}

void CStyledEdit::SetBold(bool on, bool setDefault)
{
    CHARFORMAT format = EmptyCharFormat(CFM_BOLD);
    format.dwEffects = on ? CFE_BOLD : 0;
    ApplyCharFormat(format, setDefault);
}

void CStyledEdit::SetItalic(bool on, bool setDefault)
{
    CHARFORMAT format = EmptyCharFormat(CFM_ITALIC);
    format.dwEffects = on ? CFE_ITALIC : 0;
    ApplyCharFormat(format, setDefault);
}

void CStyledEdit::SetUnderline(bool on, bool setDefault)
{
    CHARFORMAT format = EmptyCharFormat(CFM_UNDERLINE);
    format.dwEffects = on ? CFE_UNDERLINE : 0;
    ApplyCharFormat(format, setDefault);
}

bool CStyledEdit::GetBold()
{
    return (SelectionFormat().dwEffects & CFE_BOLD) != 0;
}

bool CStyledEdit::GetItalic()
{
    return (SelectionFormat().dwEffects & CFE_ITALIC) != 0;
}

bool CStyledEdit::GetUnderline()
{
    return (SelectionFormat().dwEffects & CFE_UNDERLINE) != 0;
}

void CStyledEdit::SetLeftAlign(bool)
{
    SetAlignment(PFA_LEFT);
}

void CStyledEdit::SetCenterAlign(bool)
{
    SetAlignment(PFA_CENTER);
}

void CStyledEdit::SetRightAlign(bool)
{
    SetAlignment(PFA_RIGHT);
}

bool CStyledEdit::GetLeftAlign()
{
    return GetAlignment() == PFA_LEFT;
}

bool CStyledEdit::GetCenterAlign()
{
    return GetAlignment() == PFA_CENTER;
}

bool CStyledEdit::GetRightAlign()
{
    return GetAlignment() == PFA_RIGHT;
}

void CStyledEdit::SetAlignment(unsigned short alignment)
{
    PARAFORMAT format = {};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = alignment;
    SetParaFormat(format);
}

unsigned short CStyledEdit::GetAlignment()
{
    PARAFORMAT format = {};
    format.cbSize = sizeof(format);
    GetParaFormat(format);
    return format.wAlignment;
}

void CStyledEdit::StreamIn(CHandle& data, bool rtf, bool selection)
{
    SBlockStream block{&data, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&block), 0, ReadBlock};
    CRichEditCtrl::StreamIn((rtf ? SF_RTF : SF_TEXT) | (selection ? SFF_SELECTION : 0), stream);
}

void CStyledEdit::SetData(CHandle& data, bool rtf)
{
    StreamIn(data, rtf, false);
}

void CStyledEdit::AppendData(CHandle& data, bool rtf)
{
    // A position past the end is the end (the text's length in bytes is no position).
    const LONG end = 0x7FFFFFFF;
    SetSel(end, end);
    StreamIn(data, rtf, true);
}

void CStyledEdit::GetData(CHandle& data, bool rtf)
{
    data.Clean();
    SBlockStream block{&data, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&block), 0, WriteBlock};
    StreamOut(rtf ? SF_RTF : SF_TEXT, stream);
}

BOOL CStyledEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.style & WS_BORDER)
    {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return CRichEditCtrl::PreCreateWindow(cs);
}

// The window system registers its rich edit classes with the common controls.
StRichEdit::StRichEdit()
{
    ::InitCommonControls();
}

StRichEdit::~StRichEdit() = default;
