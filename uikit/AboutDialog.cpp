#include "uikit/AboutDialog.h"

#include "uikit/Path.h"
#include "uikit/Resource.h"
#include "uikit/ShellUtils.h"
#include "uikit/WebAddresses.h"

#include "ui/afx/DataExchange.h"
#include "win32/Module.h"
#include "winkit/Version.h"

#include <climits>

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
ON_BN_CLICKED(IDC_ABOUT_MORE, OnMore)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* parent)
    : CDialog(IDD_ABOUT, parent), mFolder(CString(::GetProgramLibraryFolder()) + "/")
{
}

void CAboutDialog::About(const char* applicationName)
{
    CAboutDialog dialog(nullptr);
    CString name = applicationName ? applicationName : "";
    dialog.SetTitle("About " + name);
    dialog.SetProduct(name);
    dialog.ReadSelfVersion();
    dialog.DoModal();
}

void CAboutDialog::ReadSelfVersion()
{
    char program[PATH_MAX] = {};
    ::GetModuleFileName(nullptr, program, sizeof(program));
    mVersion = CVersion(program).GetVersionText();
}

void CAboutDialog::ReadComponentsVersions()
{
    // The libraries of the program are its shared objects.
    CDirectoryPath modules(mFolder);
    modules.Populate("so");
    for (int i = 0; i < modules.GetPathCount(); ++i)
    {
        CPath* entry = modules.GetPath(i);
        if (!entry || entry->IsDir())
            continue;
        CString& path = entry->GetFilePath();
        CString name = path.Mid(path.ReverseFind('/') + 1);
        int row = mList.InsertItem(mList.GetItemCount(), name);
        mList.SetItemText(row, 1, CVersion(path).GetVersionText());
    }
}

void CAboutDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ABOUT_LIST, mList);
    DDX_Text(dx, IDC_ABOUT_PRODUCT, mProduct);
    DDX_Text(dx, IDC_ABOUT_VERSION, mVersion);
}

BOOL CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(mTitle);
    mList.InsertColumn(0, "Component", LVCFMT_LEFT, 240);
    mList.InsertColumn(1, "Version", LVCFMT_LEFT, 80);
    ReadComponentsVersions();
    return TRUE;
}

void CAboutDialog::OnMore()
{
    // Only a web address is handed to the shell; anything else in the settings gives "" and opens nothing.
    UShellUtils::Open(UWebAddresses::GetProductAddress());
}
