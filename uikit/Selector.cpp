#include "uikit/Selector.h"

#include "uikit/Resource.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CSelector, CDialog)
ON_LBN_DBLCLK(IDC_SELECTION_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CSelector::CSelector(CWnd* parent) : CDialog(IDD_SELECTOR, parent), mTitle("Select") {}

CSelector::~CSelector()
{
    FreeItems();
}

void CSelector::FreeItems()
{
    for (int i = 0; i < mItems.GetItemCount(); ++i)
        delete static_cast<CString*>(mItems.GetAt(i));
    mItems.RemoveAll();
}

void CSelector::AddSelection(const char* text, bool selected)
{
    mItems.Add(new CString(text));
    if (selected)
        mResponseText = text;
}

bool CSelector::Prompt()
{
    return DoModal() == IDOK;
}

bool CSelector::RetrieveResponseText()
{
    int selection = mList.GetCurSel();
    if (selection < 0)
        return false;
    mList.GetText(selection, mResponseText);
    return true;
}

void CSelector::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SELECTION_LIST, mList);
    DDX_Text(dx, IDC_PROMPT_TEXT, mPromptText);
}

BOOL CSelector::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Only the first line equal to the preset answer, byte for byte, is selected: a preset that merely
    // begins a line ("Windows" of "Windows Media") selects nothing.
    int preset = -1;
    for (int i = 0; i < mItems.GetItemCount(); ++i)
    {
        const CString& line = *static_cast<CString*>(mItems.GetAt(i));
        int index = mList.AddString(line);
        if (preset < 0 && line == mResponseText)
            preset = index;
    }
    FreeItems();
    if (preset >= 0)
        mList.SetCurSel(preset);
    mList.SetFocus();
    SetWindowText(mTitle);
    return FALSE;
}

void CSelector::OnOK()
{
    // Without a selection the dialog stays open.
    if (RetrieveResponseText())
        CDialog::OnOK();
}

void CSelector::OnListDoubleClick()
{
    if (RetrieveResponseText())
        CDialog::OnOK();
}
