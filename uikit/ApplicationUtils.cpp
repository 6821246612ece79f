#include "uikit/ApplicationUtils.h"

#include "winkit/Version.h"

#include "win32/Module.h"

#include <vector>

namespace
{
const ULONG kFeldanaId = 55381;
}

CString UApplicationUtils::GetRegistryName(ULONG applicationId)
{
    return applicationId == kFeldanaId ? "Feldana" : "Software";
}

CString UApplicationUtils::GetApplicationName(ULONG applicationId)
{
    return applicationId == kFeldanaId ? "Ostrel Feldana" : "Ostrel Software";
}

CString UApplicationUtils::GetApplicationNameWithVersion(ULONG applicationId)
{
    // Paths here are not limited to 260 characters; a cut path would name another file.
    std::vector<char> path(4096, '\0');
    GetModuleFileName(nullptr, path.data(), static_cast<DWORD>(path.size()));
    CVersion version(path.data());
    return GetApplicationName(applicationId) + " " + version.GetSimpleVersionText();
}
