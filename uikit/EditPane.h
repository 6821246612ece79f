#pragma once

// A small rich-text editor: a font combo, a size combo, six style buttons and a styled edit in a pane,
// showing the selection's style in the controls and remembering the last style used in the registry
// (section "Text").

#include "uikit/BitmapCheckBox.h"
#include "uikit/Export.h"
#include "uikit/FontCombo.h"
#include "uikit/FontSizeCombo.h"
#include "uikit/Pane.h"
#include "uikit/StyledEdit.h"
#include "uikit/TextStyleSettings.h"

#include "corekit/Handle.h"

class UIKIT_API CEditPane : public CPane
{
public:
    CEditPane() = default;
    // Destroys a window still attached, so the style in use is remembered.
    ~CEditPane() override;

    BOOL HasSelection();
    void Copy();
    void Clear();
    // Whether the clipboard holds anything the editor takes.
    BOOL CanPaste();
    void Paste();
    BOOL CanUndo();
    void Undo();
    void SelectAll();
    // Selects all and clears it.
    void Empty();
    // The focus to the editor.
    void ReadyToEdit();
    void SetReadOnly(bool readOnly);
    CStyledEdit& GetRichEditCtrl() { return mEditor; }

    // The selection's style in the controls (no face for a selection of mixed faces).
    void UpdateControls();
    // Selects all and gives it, and the default format, the remembered style.
    void GetDefault();
    // Remembers the selection's style (its face only when it has one).
    void SetDefault();
    // The editor's content; an empty block gives the remembered style. Then the focus to the editor.
    void SetData(CHandle& data, bool rtf);
    // Remembers the style in use, then gives the editor's content.
    void GetData(CHandle& data, bool rtf);
    // Writes the content as RTF or text to the file at path (made or truncated, held exclusively);
    // nothing when it cannot be opened.
    void Export(char* path, bool rtf);

    // Commands go to the pane only, not on to its owner or the application.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSelectionChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnFontChosen();
    afx_msg void OnSizeChosen();
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnUnderline();
    afx_msg void OnAlignLeft();
    afx_msg void OnAlignCenter();
    afx_msg void OnAlignRight();

    DECLARE_MESSAGE_MAP()

    CFontCombo mFontCombo;
    CFontSizeCombo mSizeCombo;
    CBitmapCheckBox mBold;
    CBitmapCheckBox mItalic;
    CBitmapCheckBox mUnderline;
    CBitmapCheckBox mAlignLeft;
    CBitmapCheckBox mAlignRight;
    CBitmapCheckBox mAlignCenter;
    CStyledEdit mEditor;
    CTextStyleSettings mDefaultStyle;

private:
    // After a control's choice: the focus back to the editor and the controls showing its style.
    void BackToEditor();
};
