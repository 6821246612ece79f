/*
 * Links the path of a CPersistFile to an entry field and a browse button. Typed and prompted paths
 * both pass through EnterFilePath into the model, and the model's path notification returns
 * through Respond to refresh the field. Prompting depends on two flags: mIsDirectory picks the
 * folder or the file prompter, and mOpenFile picks opening or saving. File and controls are
 * borrowed and may be null.
 */
#include "mediapanels/FilePathController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "mediamodel/MediaInfo.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/PersistFile.h"
#include "uikit/DirectoryPrompter.h"
#include "uikit/EntryField.h"
#include "uikit/FilePrompter.h"
#include "uikit/FilePrompterTypes.h"
#include "uikit/Registry.h"
#include "uikit/ShellUtils.h"

CFilePathController::CFilePathController(bool openFile) : mOpenFile(openFile) {}

bool CFilePathController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // The pointer is cast to CEdit so that it is compared as the same base address the message is
    // matched against.
    if (msg == MessageEntryCommitted && mPathField && a == static_cast<const CEdit*>(mPathField))
    {
        EnterFilePath();
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

bool CFilePathController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyPersistFileFilePath)
    {
        ReflectFilePath();
        return true;
    }
    return CObjectController::Respond(code, sender, value1, value2);
}

void CFilePathController::Refresh()
{
    ReflectFilePath();
}

void CFilePathController::Enable()
{
    UControllerUtils::Enable(mPathField, true);
    UControllerUtils::Enable(mBrowseButton, true);
    // The field is rewritten from the model when it becomes usable again.
    Refresh();
}

void CFilePathController::Disable()
{
    UControllerUtils::Enable(mPathField, false);
    UControllerUtils::Enable(mBrowseButton, false);
}

char* CFilePathController::GetText(bool& ok)
{
    // A missing file counts as an empty name. ok is only ever cleared, never set to true, so a
    // caller can pass one flag through several calls.
    CString name = mFile ? mFile->GetFileNameOnly() : CString();
    if (name.IsEmpty())
        ok = false;
    return UStringBuffer::Text(name);
}

void CFilePathController::SetControls(CEntryField* pathField, CButton* browseButton)
{
    // Rebind is given the old field, so the member is replaced afterwards.
    UControllerUtils::Rebind(this, mPathField, pathField);
    mPathField = pathField;
    mBrowseButton = browseButton;
}

void CFilePathController::SetFile(CPersistFile* file)
{
    if (UControllerUtils::Bind(this, mFile, file))
        Refresh();
}

void CFilePathController::ReflectFilePath()
{
    if (mFile && mPathField)
        mPathField->SetWindowText(mFile->GetFilePath());
}

void CFilePathController::EnterFilePath()
{
    // When SetFilePath returns false, the field goes back to the model's path and the typed text
    // is lost. On true nothing is written here; the field is then updated by the notification
    // handled in Respond.
    if (mFile && mPathField && !mFile->SetFilePath(UControllerUtils::GetText(mPathField)))
        ReflectFilePath();
}

void CFilePathController::PromptFilePath()
{
    if (!mFile || !mPathField)
        return;
    // The folder branch returns early, so file types and the remembered choice play no part in it.
    if (mIsDirectory)
    {
        CDirectoryPrompter prompter;
        if (mOpenFile ? prompter.PromptOpen() : prompter.PromptSaveAs())
        {
            mPathField->SetWindowText(prompter.GetPath());
            EnterFilePath();
        }
        return;
    }
    // The file type last chosen is remembered.
    CRegistry fileType("Open", "File Type");
    // The prompter holds a pointer to fileType, which is declared first and therefore destroyed
    // last.
    CFilePrompter prompter(&fileType);
    FillPrompter(&prompter);
    // The prompter starts from the path in the model, not from uncommitted text in the field.
    prompter.SetDefault(mFile->GetFilePath());
    if (mOpenFile ? prompter.PromptOpen(false) : prompter.PromptSaveAs())
    {
        // GetFile needs this argument, but its value is not used; the path alone goes into the
        // field.
        CString extension;
        mPathField->SetWindowText(prompter.GetFile(0, extension));
        EnterFilePath();
    }
}

void CFilePathController::FillPrompter(CFilePrompter* prompter)
{
    if (!prompter)
        return;
    // Saving also depends on the container: the splitter type comes from mMediaInfo, or is 1 when
    // none is set.
    if (mOpenFile)
        UFilePrompterTypes::FillOpenPrompter(prompter, mMediaType, mMediaType);
    else
        UFilePrompterTypes::FillSavePrompter(
            prompter, mMediaType, static_cast<ESplitterType>(mMediaInfo ? mMediaInfo->GetSplitterType() : 1));
}

void CFilePathController::OpenFile()
{
    if (mFile)
        UShellUtils::Open(mFile->GetFilePath());
}

void CFilePathController::OpenFolder()
{
    // Passes the result of GetPathOnly, where OpenFile passes the whole path.
    if (mFile)
        UShellUtils::Open(mFile->GetPathOnly());
}
