#pragma once

#include "winkit/Export.h"

// Path and file helpers. Text results are fresh copies in corekit's string ring (UStringBuffer): use
// them at once, never free them. Folders are separated by '/'.
class WINKIT_API UFileUtils
{
public:
    // The text after the last '.', when a '.' exists and no '/' follows it; else "".
    static char* GetFileExtension(const char* path);
    // The text after the last '/'; the whole text when there is none.
    static char* GetFileNameOnly(const char* path);
    // The text before the last '/' (without it); the whole text when there is none.
    static char* GetPathOnly(const char* path);
    // "" for an empty path; else the folder and the name without its old extension, then the new
    // extension, with a '.' put in front when it has none; an empty extension leaves no extension.
    static char* ReplaceExtension(const char* path, const char* extension);
    // Deletes the file; the outcome is not reported.
    static void DeleteFileA(const char* path);
    // False for a null path and when the file or its folder is not found; true otherwise, also for a
    // file that cannot be read.
    static bool FileExist(const char* path);
};
