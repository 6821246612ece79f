#include "uikit/RepeatPrompter.h"

#include "uikit/Resource.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CRepeatPrompter, CDialog)
ON_BN_CLICKED(IDYES, OnYes)
ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CRepeatPrompter::CRepeatPrompter(CWnd* parent) : CDialog(IDD_REPEAT_PROMPTER, parent) {}

void CRepeatPrompter::Reset()
{
    mAnswer = false;
    mApplyToAll = FALSE;
}

bool CRepeatPrompter::Prompt(const char* question)
{
    if (mApplyToAll)
        return mAnswer;
    mQuestion = question;
    mAnswer = DoModal() == IDYES;
    return mAnswer;
}

void CRepeatPrompter::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_APPLY_TO_ALL, mApplyToAll);
    DDX_Text(dx, IDC_PROMPT_TEXT, mQuestion);
}

void CRepeatPrompter::OnYes()
{
    UpdateData(TRUE);
    EndDialog(IDYES);
}

void CRepeatPrompter::OnNo()
{
    UpdateData(TRUE);
    EndDialog(IDNO);
}
