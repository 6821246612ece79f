#include "uikit/OstrelApp.h"

#include "uikit/AboutDialog.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/ShellUtils.h"
#include "uikit/SplashWindow.h"
#include "uikit/WebAddresses.h"

BEGIN_MESSAGE_MAP(COstrelApp, CWinApp)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace
{
bool EditHasSelection(CEdit* edit)
{
    int start = 0, end = 0;
    edit->GetSel(start, end);
    return start != end;
}

// A combo box without an edit field has no edit selection to read.
bool ComboHasField(CComboBox* combo)
{
    return combo->SendMessage(CB_GETEDITSEL) != CB_ERR;
}

bool ComboHasSelection(CComboBox* combo)
{
    DWORD selection = combo->GetEditSel();
    return ComboHasField(combo) && LOWORD(selection) != HIWORD(selection);
}
} // namespace

COstrelApp::COstrelApp() : mApplicationId(0) {}

BOOL COstrelApp::InitInstance()
{
    SetRegistryKey("Ostrel");
    CSplashWindow::SplashWindow(mSplashBitmap, 2);
    return TRUE;
}

int COstrelApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}

void COstrelApp::About()
{
    CAboutDialog::About(UApplicationUtils::GetApplicationName(mApplicationId.GetId()));
}

void COstrelApp::Web()
{
    UShellUtils::Open(UWebAddresses::GetHomePageAddress());
}

CEdit* COstrelApp::GetFocusEdit()
{
    return DYNAMIC_DOWNCAST(CEdit, CWnd::GetFocus());
}

CComboBox* COstrelApp::GetFocusCombo()
{
    return DYNAMIC_DOWNCAST(CComboBox, CWnd::GetFocus());
}

bool COstrelApp::HasSelection()
{
    if (CEdit* edit = GetFocusEdit())
        return EditHasSelection(edit);
    if (CComboBox* combo = GetFocusCombo())
        return ComboHasSelection(combo);
    return false;
}

bool COstrelApp::CanTakeText()
{
    if (GetFocusEdit())
        return true;
    CComboBox* combo = GetFocusCombo();
    return combo && ComboHasField(combo);
}

void COstrelApp::OnEditCut()
{
    if (CEdit* edit = GetFocusEdit())
        edit->Cut();
    else if (CComboBox* combo = GetFocusCombo())
        combo->Cut();
}

void COstrelApp::OnEditCopy()
{
    if (CEdit* edit = GetFocusEdit())
        edit->Copy();
    else if (CComboBox* combo = GetFocusCombo())
        combo->Copy();
}

void COstrelApp::OnEditPaste()
{
    if (CEdit* edit = GetFocusEdit())
        edit->Paste();
    else if (CComboBox* combo = GetFocusCombo())
        combo->Paste();
}

void COstrelApp::OnEditClear()
{
    // Only an edit field's selection: Clear stays disabled for combo boxes.
    if (CEdit* edit = GetFocusEdit())
        edit->ReplaceSel("", TRUE);
}

void COstrelApp::OnEditSelectAll()
{
    if (CEdit* edit = GetFocusEdit())
    {
        edit->SetSel(0, -1);
        edit->SendMessage(EM_SCROLLCARET);
    }
    else if (CComboBox* combo = GetFocusCombo())
        combo->SetEditSel(0, -1);
}

void COstrelApp::OnEditUndo() {}

void COstrelApp::OnEditRedo() {}

void COstrelApp::OnUpdateEditCut(CCmdUI* command)
{
    command->Enable(HasSelection());
}

void COstrelApp::OnUpdateEditCopy(CCmdUI* command)
{
    command->Enable(HasSelection());
}

void COstrelApp::OnUpdateEditPaste(CCmdUI* command)
{
    command->Enable(CanTakeText());
}

void COstrelApp::OnUpdateEditClear(CCmdUI* command)
{
    CEdit* edit = GetFocusEdit();
    command->Enable(edit && EditHasSelection(edit));
}

void COstrelApp::OnUpdateEditSelectAll(CCmdUI* command)
{
    command->Enable(CanTakeText());
}

void COstrelApp::OnUpdateEditUndo(CCmdUI* command)
{
    command->Enable(FALSE);
}

void COstrelApp::OnUpdateEditRedo(CCmdUI* command)
{
    command->Enable(FALSE);
}
