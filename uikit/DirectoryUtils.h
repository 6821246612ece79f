#pragma once

// Folders: the application's folder, whether a folder exists, and making whole chains of folders.
// Folders are separated by '/'; the application's folders end with one.

#include "uikit/Export.h"

#include "ui/afx/String.h"

class UIKIT_API UDirectoryUtils
{
public:
    // The running executable's folder, ending in '/'.
    static CString GetAppDirectory();
    // The application folder + name + "/".
    static CString GetAppSubDirectory(const char* name);
    // True when the folder exists and can be entered.
    static bool Exist(const char* folder);
    // Makes one folder (a trailing '/' is dropped first); false when it cannot be made.
    static bool CreateDirectoryA(const char* folder);
    // True when the folder exists or could be made with its missing parents; false when no '/' is left
    // to find an existing parent by, or a creation fails.
    static bool CreateDirectoryIfNotExist(const char* folder);
    // Makes sure the folder of the file path exists; false when the path has no '/'.
    static bool EstablishPath(const char* filePath);
};
