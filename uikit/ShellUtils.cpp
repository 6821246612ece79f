#include "uikit/ShellUtils.h"

#include "ui/WinUser.h"
#include "win32/Shell.h"

void UShellUtils::Open(const char* fileOrAddress)
{
    if (!fileOrAddress || !*fileOrAddress)
        return;
    ::ShellExecute(nullptr, "open", fileOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
}
