#pragma once

// A modal dialog asking for an IPv4 address, given and returned as dotted text.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/String.h"

class UIKIT_API CIpPrompter : public CDialog
{
public:
    explicit CIpPrompter(CWnd* parent = nullptr);

    // As CPrompter::Prompt, for an address.
    static bool Prompt(const char* prompt, CString& address);

    void SetPromptText(const char* text) { mPromptText = text; }
    void SetResponseAddress(const char* address) { mResponseAddress = address; }
    CString& GetResponseAddress() { return mResponseAddress; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CString mResponseAddress;
    CIPAddressCtrl mAddress;
    CString mPromptText;
};
