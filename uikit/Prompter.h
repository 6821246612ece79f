#pragma once

// A modal dialog asking for one line of text.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/String.h"

class UIKIT_API CPrompter : public CDialog
{
public:
    explicit CPrompter(CWnd* parent = nullptr);

    // Asks with the given prompt, the current response preset; on OK the response becomes the edited
    // text and the result is true, otherwise the response stays as it was.
    static bool Prompt(const char* prompt, CString& response);

    void SetPromptText(const char* text) { mPromptText = text; }
    void SetResponseText(const char* text) { mResponseText = text; }
    CString& GetResponseText() { return mResponseText; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CEdit mEdit;
    CString mPromptText;
    CString mResponseText;
};
