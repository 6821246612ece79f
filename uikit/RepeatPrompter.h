#pragma once

// A yes-or-no question asked once per item of a series, with "Apply to All" to answer the rest of the
// series the same way without asking.

#include "uikit/Export.h"

#include "ui/afx/Dialog.h"
#include "ui/afx/String.h"

class UIKIT_API CRepeatPrompter : public CDialog
{
public:
    explicit CRepeatPrompter(CWnd* parent = nullptr);

    // Before the next series: ask again.
    void Reset();
    // The stored answer while "Apply to All" is on; otherwise asks. Yes gives true; No, Escape and the
    // close box give false (the last two leave "Apply to All" as it was).
    bool Prompt(const char* question);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnYes();
    afx_msg void OnNo();

    bool mAnswer = false;
    BOOL mApplyToAll = FALSE;
    CString mQuestion;

    DECLARE_MESSAGE_MAP()
};
