#pragma once

// Where the platform keeps per-user files, and the redirect of writes away from the program's folder.
//
// The per-user folder is $OSTREL_HOME when set, else $XDG_CONFIG_HOME/Ostrel, else ~/.config/Ostrel. It
// holds the registry store (user.reg, machine.reg) and one folder per application for redirected files.
//
// The program's folder (the folder of the running executable) is read-only once installed. A file the
// system writes there goes instead to <per-user folder>/<application>/<the same relative path>, made on
// first write; a read takes that per-user file when it exists, else the program's own. <application> is
// the registry name of the running application: the framework sets it with SetApplicationName as soon as
// the application knows its registry key ("Feldana" for the main program); until then it is "Software",
// the registry name of an application without an id.

#include "win32/Export.h"

#include <string>

class WIN32_API UUserFolders
{
public:
    // The per-user folder, without a trailing '/'; not made.
    static std::string GetUserFolder();

    // The folder of the running executable, without a trailing '/'.
    static std::string GetProgramFolder();

    // The application's folder name under the per-user folder. A null or empty name, or one that is not a
    // single plain folder name, restores the default.
    static void SetApplicationName(const char* name);
    static std::string GetApplicationName();

    // The per-user counterpart of a file under the program's folder, or "" when the path is not there.
    static std::string GetRedirectPath(const char* path);

    // The file to read for a path: the per-user counterpart when the path is under the program's folder
    // and that file exists, else the path itself.
    static std::string GetReadPath(const char* path);

    // The file to write for a path: the per-user counterpart when the path is under the program's folder
    // (its folders made), else the path itself.
    static std::string GetWritePath(const char* path);

    // Makes a folder and its missing parents; true when it exists afterwards.
    static bool MakeFolders(const std::string& folder);
};
