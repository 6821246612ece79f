#pragma once

// A modal dialog offering lines to choose one from.

#include "uikit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/String.h"

class UIKIT_API CSelector : public CDialog
{
public:
    explicit CSelector(CWnd* parent = nullptr);
    ~CSelector() override;

    void SetTitle(const char* title) { mTitle = title; }
    void SetPromptText(const char* text) { mPromptText = text; }
    // Appends a line; a selected one becomes the preset answer (the last one given wins). The lines are
    // shown by the next Prompt only: showing them uses them up.
    void AddSelection(const char* text, bool selected);
    // True when the dialog ended with OK.
    bool Prompt();
    // The chosen line, or the preset answer when none was chosen.
    CString& GetResponseText() { return mResponseText; }
    // The list's selection becomes the response; false when nothing is selected.
    bool RetrieveResponseText();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnListDoubleClick();
    void FreeItems();

    CString mTitle;
    CPointerList mItems; // owned CString*
    CString mResponseText;
    CListBox mList;
    CString mPromptText;

    DECLARE_MESSAGE_MAP()
};
