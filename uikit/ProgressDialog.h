#pragma once

// The modeless dialog that shows a long operation: a text with a bar and an optional detail line with its
// own bar, read from a progress action every 100 milliseconds. Cancel does not close it: it broadcasts
// MessageProgressCancelled, and the owner ends the work and the dialog.

#include "uikit/Export.h"
#include "uikit/Timer.h"

#include "corekit/Broadcaster.h"
#include "corekit/Listener.h"
#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"

class CProgressAction;

enum EProgressMessage : LONG
{
    MessageProgressCancelled = 665034 // a: the dialog
};

class UIKIT_API CProgressDialog : public CDialog, public CBroadcaster, public CListener
{
public:
    explicit CProgressDialog(CWnd* parent = nullptr);
    ~CProgressDialog() override;

    // Borrowed; shown from the next tick on. A dialog without an action shows nothing new.
    void SetAction(CProgressAction* action) { mAction = action; }
    // Makes the window when there is none, shows it and starts the refresh timer (a running one
    // restarts: there is only ever one).
    void Start();
    // Stops the timer and, when the window exists, ends the dialog and destroys the window. The dialog
    // can be started again.
    void End();
    // One refresh from the action.
    void UpdateProgress();

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();

    // Sets the control's text unless it shows it already, so ten refreshes a second do not flicker.
    static bool ShowText(CWnd& control, const char* text);

    CTimer mRefreshTimer;
    CProgressAction* mAction = nullptr;
    CProgressCtrl mDetailBar;
    CStatic mDetailText;
    CProgressCtrl mMainBar;
    CStatic mMainText;

    DECLARE_MESSAGE_MAP()
};
