/*
 * Keeps an entry field and the path of a CPersistFile in step. A commit in the field or a folder
 * chosen in the prompter goes through EnterFilePath into the model. A path notification from the
 * model comes back through Respond and ReflectFilePath. The controller borrows the file and the
 * controls, and the path methods do nothing while the pointers they need are null.
 */
#include "mediapanels/DirectoryPathController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/PersistFile.h"
#include "uikit/DirectoryPrompter.h"
#include "uikit/EntryField.h"
#include "uikit/ShellUtils.h"

CDirectoryPathController::CDirectoryPathController(bool openFile) : mOpenFile(openFile) {}

bool CDirectoryPathController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // Only a commit from this controller's own field is taken; other messages go to the base
    // class.
    if (msg == MessageEntryCommitted && mPathField && a == static_cast<const CEdit*>(mPathField))
    {
        EnterFilePath();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

bool CDirectoryPathController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyPersistFileFilePath)
    {
        ReflectFilePath();
        return true;
    }
    return CObjectController::Respond(code, sender, value1, value2);
}

void CDirectoryPathController::Refresh()
{
    ReflectFilePath();
}

void CDirectoryPathController::Enable()
{
    for (CWnd* control : {static_cast<CWnd*>(mPathField), static_cast<CWnd*>(mBrowseButton),
                          static_cast<CWnd*>(mExploreButton)})
        UControllerUtils::Enable(control, true);
    Refresh();
}

void CDirectoryPathController::Disable()
{
    for (CWnd* control : {static_cast<CWnd*>(mPathField), static_cast<CWnd*>(mBrowseButton),
                          static_cast<CWnd*>(mExploreButton)})
        UControllerUtils::Enable(control, false);
}

char* CDirectoryPathController::GetText(bool&)
{
    return UStringBuffer::Text("");
}

void CDirectoryPathController::SetControls(CEntryField* pathField, CButton* browseButton,
                                           CButton* exploreButton)
{
    // Rebind needs the old field, so it runs before mPathField is overwritten.
    UControllerUtils::Rebind(this, mPathField, pathField);
    mPathField = pathField;
    mBrowseButton = browseButton;
    mExploreButton = exploreButton;
}

void CDirectoryPathController::SetObject(CPersistFile* file)
{
    if (UControllerUtils::Bind(this, mFile, file))
        Refresh();
}

void CDirectoryPathController::ReflectFilePath()
{
    if (mFile && mPathField)
        mPathField->SetWindowText(mFile->GetFilePath());
}

void CDirectoryPathController::EnterFilePath()
{
    if (!mFile || !mPathField)
        return;
    CString path = UControllerUtils::GetText(mPathField);
    // The empty test comes first, because the index would be -1 for an empty text. "/a/b" becomes
    // "/a/b/", while "/a/b/" stays as it is.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += "/";
    mFile->SetFilePath(path);
    // Always: the field shows the separator added.
    ReflectFilePath();
}

void CDirectoryPathController::PromptFilePath()
{
    if (!mFile || !mPathField)
        return;
    CDirectoryPrompter prompter;
    // A cancelled prompter changes neither field nor model.
    if (mOpenFile ? prompter.PromptOpen() : prompter.PromptSaveAs())
    {
        mPathField->SetWindowText(prompter.GetPath());
        EnterFilePath();
    }
}

void CDirectoryPathController::BrowseDirectory()
{
    // Opens the path stored in the model, not text still being typed in the field.
    if (mFile)
        UShellUtils::Open(mFile->GetFilePath());
}
