#pragma once

// The About box: the product's name and version, and every module of the program's library folder with
// its version.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/String.h"

class UIKIT_API CAboutDialog : public CDialog
{
public:
    explicit CAboutDialog(CWnd* parent = nullptr);

    // Titled "About <name>", with the running program's full version; modal.
    static void About(const char* applicationName);

    void SetTitle(const char* title) { mTitle = title; }
    void SetProduct(const char* product) { mProduct = product; }
    void SetVersion(const char* version) { mVersion = version; }
    // The running program's version record as "%d.%d.%d.%d".
    void ReadSelfVersion();
    // The modules ("*.so") lying directly in the folder (the program's library folder unless set
    // otherwise), each with its version; modules in its sub-folders are not listed.
    void ReadComponentsVersions();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnMore();

    CString mTitle;
    CListCtrl mList;
    CString mProduct;
    CString mVersion;
    CString mFolder;

    DECLARE_MESSAGE_MAP()
};
