#include "graphkit/FilterRegistration.h"

#include "uikit/DirectoryUtils.h"
#include "uikit/Path.h"
#include "win32/Module.h"
#include "win32/Process.h"

#include <string>

StFilterRegistration::StFilterRegistration(const char* folder)
{
    std::string path = folder && *folder ? folder : GetProgramLibraryFolder();
    if (path.empty() || path.back() != '/')
        path += '/';
    CDirectoryPath modules(path.c_str());
    modules.Populate("so");
    const CString regsvr = UDirectoryUtils::GetAppDirectory() + "regsvr";
    Execute(regsvr, &modules);
}

void StFilterRegistration::Execute(const char* regsvr, CPath* path)
{
    if (!path)
        return;
    if (path->IsDir())
    {
        auto* folder = static_cast<CDirectoryPath*>(path);
        for (int i = 0; i < folder->GetPathCount(); ++i)
            Execute(regsvr, folder->GetPath(i));
        return;
    }
    // Silent: a file that is no module is skipped, as one that cannot be started is.
    SProgramStart start;
    start.program = regsvr;
    start.arguments = {"-s", std::string(path->GetFilePath())};
    start.quiet = true;
    StartProgram(start);
}
