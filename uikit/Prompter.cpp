#include "uikit/Prompter.h"

#include "uikit/Resource.h"

#include "ui/afx/DataExchange.h"

CPrompter::CPrompter(CWnd* parent) : CDialog(IDD_PROMPTER, parent) {}

bool CPrompter::Prompt(const char* prompt, CString& response)
{
    CPrompter prompter(nullptr);
    prompter.SetPromptText(prompt);
    prompter.SetResponseText(response);
    if (prompter.DoModal() != IDOK)
        return false;
    response = prompter.GetResponseText();
    return true;
}

void CPrompter::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESPONSE_EDIT, mEdit);
    DDX_Text(dx, IDC_PROMPT_TEXT, mPromptText);
    DDX_Text(dx, IDC_RESPONSE_EDIT, mResponseText);
}

BOOL CPrompter::OnInitDialog()
{
    CDialog::OnInitDialog();
    mEdit.SetFocus();
    return FALSE;
}
