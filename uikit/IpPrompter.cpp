#include "uikit/IpPrompter.h"

#include "uikit/IpUtils.h"
#include "uikit/Resource.h"

#include "ui/afx/DataExchange.h"

CIpPrompter::CIpPrompter(CWnd* parent) : CDialog(IDD_IP_PROMPTER, parent) {}

bool CIpPrompter::Prompt(const char* prompt, CString& address)
{
    CIpPrompter prompter(nullptr);
    prompter.SetPromptText(prompt);
    prompter.SetResponseAddress(address);
    if (prompter.DoModal() != IDOK)
        return false;
    address = prompter.GetResponseAddress();
    return true;
}

void CIpPrompter::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IP_ADDRESS, mAddress);
    DDX_Text(dx, IDC_PROMPT_TEXT, mPromptText);
}

BOOL CIpPrompter::OnInitDialog()
{
    CDialog::OnInitDialog();
    mAddress.SetAddress(UIpUtils::ParseIpAddress(mResponseAddress));
    mAddress.SetFocus();
    return FALSE;
}

void CIpPrompter::OnOK()
{
    DWORD address = 0;
    mAddress.GetAddress(address);
    mResponseAddress = UIpUtils::FormatIpAddress(address);
    CDialog::OnOK();
}
