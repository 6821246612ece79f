#pragma once

// A panel: a modeless dialog made from a template and placed inside another window or a tab control,
// where it behaves like a child control: Enter and Escape close nothing and its commands stop at it.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/Rect.h"
#include "ui/afx/String.h"
#include "ui/Resources.h"

class UIKIT_API CPanel : public CDialog
{
public:
    CPanel(unsigned int templateId, CWnd* parent);

    // Makes the panel from its template as a hidden child of the window (of the tab control), keeps its
    // client rectangle as the native one and fits it in; false without a window or when the template
    // cannot be made. A template made for a pop-up is made as a child all the same.
    bool CreateInWindow(CWnd* window);
    bool CreateInWindow(CTabCtrl* tabs);
    // Over the whole client area of the window; over the tab control's display area.
    void FitInWindow(CWnd* window);
    void FitInWindow(CTabCtrl* tabs);

    // The client rectangle as made from the template (its natural size).
    CRect& GetNativeRect() { return mNativeRect; }
    void SetId(unsigned int templateId) { mId = templateId; }
    unsigned int GetId() const { return mId; }

    virtual void Refresh() {}
    // A one-line summary of the panel's settings; ok is cleared when a setting is incomplete.
    virtual CString GetDetailedText(bool& ok);

    // A copy of the template made for a hidden child window: a pop-up's caption and frame removed.
    static SDialogTemplate ChildTemplate(const SDialogTemplate& dialogTemplate);

    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void DoDataExchange(CDataExchange*) override {}

    unsigned int mId;
    CRect mNativeRect;
};
