#include "uikit/TopPanel.h"

#include "uikit/FilePrompter.h"
#include "uikit/PersistUtils.h"

#include "corekit/PersistObject.h"
#include "ui/afx/App.h"

BEGIN_MESSAGE_MAP(CTopPanel, CPanel)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNew)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileOpen)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

CTopPanel::CTopPanel(unsigned int templateId, CWnd* parent)
    : CPanel(templateId, parent), mFilterDescription("Test (*.tst)"), mFilterPattern("*.tst")
{
}

CPersistObject* CTopPanel::GetObjectA()
{
    return nullptr;
}

bool CTopPanel::SaveData()
{
    CPersistObject* object = GetObjectA();
    return !object || UPersistUtils::Save(mFilePath, *object);
}

bool CTopPanel::LoadData()
{
    CPersistObject* object = GetObjectA();
    return !object || UPersistUtils::Load(mFilePath, *object);
}

bool CTopPanel::LoadData(const char* path)
{
    CString previous = mFilePath;
    mFilePath = path ? path : "";
    if (!LoadData())
    {
        // The object is still the one of the previous path: a later Save must go there, not here.
        CString failed = mFilePath;
        mFilePath = previous;
        Tell("%s could not be opened.", failed);
        return false;
    }
    Refresh();
    Broadcast(MessageTopPanelPathChanged, nullptr, nullptr);
    return true;
}

void CTopPanel::Tell(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path);
    MessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

void CTopPanel::OnFileNew()
{
    if (CPersistObject* object = GetObjectA())
        object->Clean();
    mFilePath.Empty();
    Broadcast(MessageTopPanelPathChanged, nullptr, nullptr);
}

void CTopPanel::OnFileOpen()
{
    CFilePrompter prompter(nullptr);
    prompter.AddFilter(mFilterPattern, mFilterDescription);
    if (!prompter.PromptOpen(false) || prompter.GetSelectedCount() == 0)
        return;
    CString extension;
    LoadData(prompter.GetFile(0, extension));
}

void CTopPanel::OnFileSaveAs()
{
    CFilePrompter prompter(nullptr);
    prompter.AddFilter(mFilterPattern, mFilterDescription);
    if (!prompter.PromptSaveAs() || prompter.GetSelectedCount() == 0)
        return;
    CString extension;
    CString previous = mFilePath;
    mFilePath = prompter.GetFile(0, extension);
    if (!SaveData())
    {
        CString failed = mFilePath;
        mFilePath = previous;
        Tell("%s could not be saved.", failed);
        return;
    }
    Broadcast(MessageTopPanelPathChanged, nullptr, nullptr);
}

void CTopPanel::OnFileSave()
{
    if (mFilePath.IsEmpty())
    {
        OnFileSaveAs();
        return;
    }
    if (!SaveData())
        Tell("%s could not be saved.", mFilePath);
}

// The commands are always there: their state is left as it is.
void CTopPanel::OnUpdateFileNew(CCmdUI*) {}
void CTopPanel::OnUpdateFileOpen(CCmdUI*) {}
void CTopPanel::OnUpdateFileSave(CCmdUI*) {}
void CTopPanel::OnUpdateFileSaveAs(CCmdUI*) {}
