/*
 * Walks dropped or chosen paths down to single files, offers them to the caller's add function and
 * gathers the refused ones for one message. The overloads call each other: a list or folder hands
 * its entries to the CPath overload, which sends folders back and offers files. The rejected list
 * borrows its paths, so the two import functions inform the user before those paths go.
 */
#include "mediapanels/BatchListImport.h"

#include "corekit/PointerList.h"
#include "ui/afx/App.h"
#include "ui/ShellApi.h"
#include "ui/WinUser.h"
#include "uikit/CursorGuards.h"
#include "uikit/DropFileList.h"
#include "uikit/FilePrompter.h"
#include "uikit/Path.h"
#include "winkit/FileUtils.h"

#include <string>

void UBatchListImport::ImportPath(CPointerList* paths, CPointerList* rejected, const FAddFile& add)
{
    if (!paths)
        return;
    for (int i = 0; i < paths->GetItemCount(); ++i)
        if (auto* path = static_cast<CPath*>(paths->GetAt(i)))
            ImportPath(path, rejected, add);
}

void UBatchListImport::ImportPath(CPath* path, CPointerList* rejected, const FAddFile& add)
{
    if (!path)
        return;
    // A folder itself is not offered to add: its entries are, one by one and at any depth.
    if (path->IsDir())
    {
        if (auto* folder = dynamic_cast<CDirectoryPath*>(path))
            ImportPath(folder, rejected, add);
        return;
    }
    // A null rejected list is allowed; refusals then go unrecorded.
    if (!add(path->GetFilePath()) && rejected)
        rejected->Add(path);
}

void UBatchListImport::ImportPath(CDirectoryPath* folder, CPointerList* rejected, const FAddFile& add)
{
    if (!folder)
        return;
    for (int i = 0; i < folder->GetPathCount(); ++i)
        ImportPath(folder->GetPath(i), rejected, add);
}

void UBatchListImport::ImportPath(CFilePath* file, CPointerList* rejected, const FAddFile& add)
{
    // The cast picks the CPath overload; without it this function would call itself without end.
    ImportPath(static_cast<CPath*>(file), rejected, add);
}

void UBatchListImport::InformRejectedFiles(CPointerList* rejected, const char* heading)
{
    if (!rejected || rejected->GetItemCount() == 0)
        return;
    std::string message = heading;
    for (int i = 0; i < rejected->GetItemCount(); ++i)
    {
        auto* path = static_cast<CPath*>(rejected->GetAt(i));
        if (!path)
            continue;
        message += "\t";
        message += UFileUtils::GetFileNameOnly(path->GetFilePath());
        message += "\n";
    }
    AfxMessageBox(message.c_str(), MB_OK);
}

void UBatchListImport::ImportChosenFiles(CFilePrompter& prompter, const FAddFile& add, const FInform& inform)
{
    StWaitCursor wait;
    CPointerList paths;
    for (int i = 0; i < prompter.GetSelectedCount(); ++i)
    {
        CString extension;
        paths.Add(new CFilePath(prompter.GetFile(i, extension)));
    }
    CPointerList rejected;
    ImportPath(&paths, &rejected, add);
    // Must come before DeletePaths, since rejected points at the same CPath objects.
    inform(&rejected);
    DeletePaths(paths);
}

void UBatchListImport::ImportDroppedFiles(HDROP drop, const FAddFile& add, const FInform& inform)
{
    StWaitCursor wait;
    // Declared ahead of rejected, so the borrowed paths outlast the list that points at them.
    CDropFileList dropped(drop);
    // The paths are read: the drop is finished here, as nothing after the window would.
    ::DragFinish(drop);
    CPointerList rejected;
    for (int i = 0; i < dropped.GetPathCount(); ++i)
        ImportPath(dropped.GetPath(i), &rejected, add);
    inform(&rejected);
}

void UBatchListImport::DeletePaths(CPointerList& paths)
{
    for (int i = 0; i < paths.GetItemCount(); ++i)
        delete static_cast<CPath*>(paths.GetAt(i));
    paths.RemoveAll();
}
