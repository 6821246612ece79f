#include "uikit/EditPane.h"

#include "uikit/DrawingUtils.h"
#include "uikit/Resource.h"

#include "ui/afx/DC.h"
#include "ui/afx/GdiObject.h"
#include "win32/File.h"

namespace
{
const COLORREF kBackground = 0xDFFBFB;
} // namespace

BEGIN_MESSAGE_MAP(CEditPane, CPane)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_NOTIFY(EN_SELCHANGE, IDC_STYLED_EDIT, OnSelectionChanged)
ON_CBN_SELCHANGE(IDC_FONT_COMBO, OnFontChosen)
ON_CBN_SELCHANGE(IDC_SIZE_COMBO, OnSizeChosen)
ON_BN_CLICKED(IDC_TEXT_BOLD, OnBold)
ON_BN_CLICKED(IDC_TEXT_ITALIC, OnItalic)
ON_BN_CLICKED(IDC_TEXT_UNDERLINE, OnUnderline)
ON_BN_CLICKED(IDC_ALIGN_LEFT, OnAlignLeft)
ON_BN_CLICKED(IDC_ALIGN_CENTER, OnAlignCenter)
ON_BN_CLICKED(IDC_ALIGN_RIGHT, OnAlignRight)
END_MESSAGE_MAP()

CEditPane::~CEditPane()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CEditPane::HasSelection()
{
    LONG start = 0, end = 0;
    mEditor.GetSel(start, end);
    return start != end;
}

void CEditPane::Copy()
{
    mEditor.Copy();
}

void CEditPane::Clear()
{
    mEditor.Clear();
}

BOOL CEditPane::CanPaste()
{
    return static_cast<BOOL>(mEditor.SendMessage(EM_CANPASTE, 0, 0));
}

void CEditPane::Paste()
{
    mEditor.Paste();
}

BOOL CEditPane::CanUndo()
{
    return mEditor.CanUndo();
}

void CEditPane::Undo()
{
    mEditor.Undo();
}

void CEditPane::SelectAll()
{
    mEditor.SetSel(0, -1);
}

void CEditPane::Empty()
{
    SelectAll();
    Clear();
}

void CEditPane::ReadyToEdit()
{
    mEditor.SetFocus();
}

void CEditPane::SetReadOnly(bool readOnly)
{
    mEditor.SetReadOnly(readOnly ? TRUE : FALSE);
}

void CEditPane::UpdateControls()
{
    CString face;
    BYTE charSet = 0;
    if (mEditor.GetFont(face, charSet))
        mFontCombo.SelectFont(face, charSet);
    else
        mFontCombo.SetCurSel(-1);
    mSizeCombo.SetSize(static_cast<int>(mEditor.GetSize()));
    mBold.SetCheck(mEditor.GetBold() ? 1 : 0);
    mItalic.SetCheck(mEditor.GetItalic() ? 1 : 0);
    mUnderline.SetCheck(mEditor.GetUnderline() ? 1 : 0);
    mAlignLeft.SetCheck(mEditor.GetLeftAlign() ? 1 : 0);
    mAlignCenter.SetCheck(mEditor.GetCenterAlign() ? 1 : 0);
    mAlignRight.SetCheck(mEditor.GetRightAlign() ? 1 : 0);
}

void CEditPane::GetDefault()
{
    SelectAll();
    CString face = mDefaultStyle.mFont.GetTextValue("Arial");
    const BYTE charSet = static_cast<BYTE>(mDefaultStyle.mCharSet.GetValue(0));
    // A face the machine does not have is left as it is.
    if (LOGFONT* font = mFontCombo.GetFontInfo(face, charSet))
        mEditor.SetFont(font, true);
    mEditor.SetSize(static_cast<LONG>(mDefaultStyle.mSize.GetValue(12)), true);
    mEditor.SetBold(mDefaultStyle.mBold.GetValue(0) != 0, true);
    mEditor.SetItalic(mDefaultStyle.mItalic.GetValue(0) != 0, true);
    mEditor.SetUnderline(mDefaultStyle.mUnderline.GetValue(0) != 0, true);
}

void CEditPane::SetDefault()
{
    CString face;
    BYTE charSet = 0;
    if (mEditor.GetFont(face, charSet))
    {
        mDefaultStyle.mFont.SetTextValue(face);
        mDefaultStyle.mCharSet.SetValue(charSet);
    }
    mDefaultStyle.mSize.SetValue(static_cast<ULONG>(mEditor.GetSize()));
    mDefaultStyle.mBold.SetValue(mEditor.GetBold() ? 1 : 0);
    mDefaultStyle.mItalic.SetValue(mEditor.GetItalic() ? 1 : 0);
    mDefaultStyle.mUnderline.SetValue(mEditor.GetUnderline() ? 1 : 0);
    mDefaultStyle.mAlignment.SetValue(mEditor.GetAlignment());
}

void CEditPane::SetData(CHandle& data, bool rtf)
{
    mEditor.SetData(data, rtf);
    if (data.GetSize() == 0)
        GetDefault();
    ReadyToEdit();
    UpdateControls();
}

void CEditPane::GetData(CHandle& data, bool rtf)
{
    SetDefault();
    mEditor.GetData(data, rtf);
}

void CEditPane::Export(char* path, bool rtf)
{
    HANDLE file =
        ::CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    CHandle data;
    mEditor.GetData(data, rtf);
    DWORD written = 0;
    if (data.GetSize() > 0)
        ::WriteFile(file, data.GetBuffer(), data.GetSize(), &written, nullptr);
    ::CloseHandle(file);
}

BOOL CEditPane::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

int CEditPane::OnCreate(LPCREATESTRUCT cs)
{
    if (CPane::OnCreate(cs) == -1)
        return -1;
    mEditor.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                       ES_NOHIDESEL,
                   CRect(8, 40, 400, 100), this, IDC_STYLED_EDIT);
    mEditor.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    mEditor.SetBackgroundColor(FALSE, kBackground);

    mFontCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 160, 120), this,
                      IDC_FONT_COMBO);
    mSizeCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(170, 0, 220, 120), this,
                      IDC_SIZE_COMBO);
    mSizeCombo.SetFont(UDrawingUtils::GetFont());

    struct SButton
    {
        CBitmapCheckBox& button;
        const char* text;
        int x;
        UINT id;
        UINT normal;
    };
    const SButton buttons[] = {
        {mBold, "Bold", 230, IDC_TEXT_BOLD, IDB_TEXT_BOLD},
        {mItalic, "Italic", 253, IDC_TEXT_ITALIC, IDB_TEXT_ITALIC},
        {mUnderline, "Underline", 276, IDC_TEXT_UNDERLINE, IDB_TEXT_UNDERLINE},
        {mAlignLeft, "Align Left", 310, IDC_ALIGN_LEFT, IDB_TEXT_LEFT},
        {mAlignCenter, "Align Center", 333, IDC_ALIGN_CENTER, IDB_TEXT_CENTER},
        {mAlignRight, "Align Right", 356, IDC_ALIGN_RIGHT, IDB_TEXT_RIGHT},
    };
    for (const SButton& b : buttons)
    {
        // The normal bitmap's id, then the pressed and the checked one.
        b.button.Create(b.text, WS_CHILD | BS_OWNERDRAW, CRect(b.x, 0, b.x + 23, 22), this, b.id);
        b.button.LoadBitmaps(b.normal, b.normal + 1);
        b.button.LoadCheckedBitmap(b.normal + 2);
        b.button.ShowWindow(SW_SHOW);
    }

    mEditor.SetFocus();
    GetDefault();
    UpdateControls();
    return 0;
}

void CEditPane::OnDestroy()
{
    // The style in use is remembered, while the editor still exists.
    SetDefault();
    CPane::OnDestroy();
}

void CEditPane::OnSize(UINT type, int cx, int cy)
{
    CPane::OnSize(type, cx, cy);
    if (mEditor.m_hWnd)
        mEditor.MoveWindow(4, 32, cx - 8, cy - 36);
}

void CEditPane::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush background(kBackground);
    dc.FillRect(&client, &background);
    if (mEditor.m_hWnd)
    {
        CRect editor;
        mEditor.GetWindowRect(&editor);
        ScreenToClient(&editor);
        editor.InflateRect(2, 2);
        dc.DrawFocusRect(&editor);
    }
}

void CEditPane::BackToEditor()
{
    mEditor.SetFocus();
    UpdateControls();
}

void CEditPane::OnSelectionChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateControls();
}

void CEditPane::OnFontChosen()
{
    mEditor.SetFont(mFontCombo.GetSelectedFontInfo(), false);
    BackToEditor();
}

void CEditPane::OnSizeChosen()
{
    mEditor.SetSize(mSizeCombo.GetSize(), false);
    BackToEditor();
}

void CEditPane::OnBold()
{
    mEditor.SetBold(!mEditor.GetBold(), false);
    BackToEditor();
}

void CEditPane::OnItalic()
{
    mEditor.SetItalic(!mEditor.GetItalic(), false);
    BackToEditor();
}

void CEditPane::OnUnderline()
{
    mEditor.SetUnderline(!mEditor.GetUnderline(), false);
    BackToEditor();
}

void CEditPane::OnAlignLeft()
{
    mEditor.SetLeftAlign(true);
    BackToEditor();
}

void CEditPane::OnAlignCenter()
{
    mEditor.SetCenterAlign(true);
    BackToEditor();
}

void CEditPane::OnAlignRight()
{
    mEditor.SetRightAlign(true);
    BackToEditor();
}
