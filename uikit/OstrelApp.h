#pragma once

// The framework application class every program of the engine derives from: the maker's registry key, a
// splash window at start-up, the About box, the maker's home page, and the Edit commands carried out on
// whichever edit field or combo box has the focus, so dialogs need no Edit handlers of their own.

#include "uikit/Export.h"

#include "corekit/ApplicationId.h"
#include "corekit/Listener.h"
#include "ui/afx/App.h"
#include "ui/afx/Controls.h"
#include "ui/afx/Menu.h"

class UIKIT_API COstrelApp : public CWinApp, public CListener
{
public:
    COstrelApp();

    // The registry key "Ostrel", then the splash bitmap for 2 seconds; derived applications call it first.
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The About box of the application's own id.
    void About();
    // The maker's home page.
    void Web();

    // The window with the focus when it is a framework edit control (combo box); null otherwise.
    CEdit* GetFocusEdit();
    CComboBox* GetFocusCombo();

    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditClear();
    afx_msg void OnEditSelectAll();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditCut(CCmdUI* command);
    afx_msg void OnUpdateEditCopy(CCmdUI* command);
    afx_msg void OnUpdateEditPaste(CCmdUI* command);
    afx_msg void OnUpdateEditClear(CCmdUI* command);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* command);
    afx_msg void OnUpdateEditUndo(CCmdUI* command);
    afx_msg void OnUpdateEditRedo(CCmdUI* command);

protected:
    // Cut and Copy need a selection in the focused edit field, else in the focused combo box's field.
    bool HasSelection();
    // Paste and Select All need the focused edit field, or a focused combo box with an edit field.
    bool CanTakeText();

    // Built with 0: the first application object's id is the process's. The derived application sets its
    // own id and its splash bitmap.
    StApplicationId mApplicationId;
    unsigned int mSplashBitmap = 0;

    DECLARE_MESSAGE_MAP()
};
