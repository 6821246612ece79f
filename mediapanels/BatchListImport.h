#pragma once

// What the batch list controls share when files come in: a tree of dropped or chosen paths walked down to
// its files, each offered to the control, the refused ones named in one message box afterwards.

#include "mediapanels/Export.h"

#include "win32/Types.h"

#include <functional>

class CDirectoryPath;
class CFilePath;
class CFilePrompter;
class CPath;
class CPointerList;

class MEDIAPANELS_API UBatchListImport
{
public:
    // Takes one file; false refuses it.
    using FAddFile = std::function<bool(const char* path)>;
    // Tells the user of the files refused (CPath* in the list).
    using FInform = std::function<void(CPointerList* rejected)>;

    // Each path of the list in order (null ones skipped); a folder's entries recursively; a file is
    // offered to add and, refused, appended to rejected (the CPath itself, borrowed).
    static void ImportPath(CPointerList* paths, CPointerList* rejected, const FAddFile& add);
    static void ImportPath(CPath* path, CPointerList* rejected, const FAddFile& add);
    static void ImportPath(CDirectoryPath* folder, CPointerList* rejected, const FAddFile& add);
    static void ImportPath(CFilePath* file, CPointerList* rejected, const FAddFile& add);

    // One message box: the heading, then a tab and the file name of each rejected path on a line of its
    // own; nothing for a null or empty list.
    static void InformRejectedFiles(CPointerList* rejected, const char* heading);
    // Under a wait cursor: the files chosen in the prompter, or dropped on a window (the drop finished
    // once read), imported and the refused ones told.
    static void ImportChosenFiles(CFilePrompter& prompter, const FAddFile& add, const FInform& inform);
    static void ImportDroppedFiles(HDROP drop, const FAddFile& add, const FInform& inform);

    // Deletes the CPath objects of the list and empties it.
    static void DeletePaths(CPointerList& paths);
};
