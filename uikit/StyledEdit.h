#pragma once

// A rich edit control with simple character and paragraph style operations, and its content streamed as
// RTF or plain text to and from a byte block. Sizes are in points (the control keeps twips, 20 to the
// point). Every operation acts on the current selection; the set-default flag also makes the change the
// control's default format, used for text typed later. RTF is the subset the window system's rich edit
// reads and writes: faces with their character sets, sizes, colours, bold, italic, underline, strike-out,
// paragraph alignment and indents; other text of a stream is kept as text.

#include "uikit/Export.h"

#include "corekit/Handle.h"
#include "ui/afx/Controls.h"
#include "ui/WinGdi.h"

class UIKIT_API CStyledEdit : public CRichEditCtrl
{
public:
    CStyledEdit() = default;

    // Face name and character set; nothing for null.
    void SetFont(const LOGFONT* font, bool setDefault);
    // False when the selection mixes faces or character sets.
    bool GetFont(CString& face, BYTE& charSet);
    void SetSize(LONG points, bool setDefault);
    LONG GetSize();
    void SetBold(bool on, bool setDefault);
    void SetItalic(bool on, bool setDefault);
    void SetUnderline(bool on, bool setDefault);
    bool GetBold();
    bool GetItalic();
    bool GetUnderline();

    // The paragraphs of the selection get left (PFA_LEFT), centre or right alignment, whatever the
    // argument says.
    void SetLeftAlign(bool on);
    void SetCenterAlign(bool on);
    void SetRightAlign(bool on);
    bool GetLeftAlign();
    bool GetCenterAlign();
    bool GetRightAlign();
    void SetAlignment(unsigned short alignment);
    unsigned short GetAlignment();

    // Replaces the whole content with the block's bytes, read as RTF or as plain text.
    void SetData(CHandle& data, bool rtf);
    // Adds the bytes at the end, as a replacement of the empty selection there.
    void AppendData(CHandle& data, bool rtf);
    // Empties the block and writes the whole content into it.
    void GetData(CHandle& data, bool rtf);

    // A border becomes the sunken client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

private:
    void ApplyCharFormat(CHARFORMAT& format, bool setDefault);
    CHARFORMAT SelectionFormat();
    void StreamIn(CHandle& data, bool rtf, bool selection);
};

// Makes the rich edit control available to the process; an application that uses the styled edit or the
// edit pane builds one first.
class UIKIT_API StRichEdit
{
public:
    StRichEdit();
    virtual ~StRichEdit();
};
