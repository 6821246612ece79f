#include "win32/Shell.h"

#include "win32/Process.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace
{
HINSTANCE Result(intptr_t value)
{
    return reinterpret_cast<HINSTANCE>(value);
}

// "scheme:..." with a scheme of a letter, then letters, digits, '+', '-' or '.', as addresses start.
bool HasScheme(const std::string& text)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}
} // namespace

extern "C"
{

    HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR directory, INT)
    {
        if (operation && *operation && strcasecmp(operation, "open") != 0)
            return Result(SE_ERR_NOASSOC);
        if (!file || !*file)
            return Result(SE_ERR_FNF);
        std::string target = file;
        std::string folder = directory && *directory ? directory : "";
        if (!HasScheme(target))
        {
            std::string path = target[0] == '/' || folder.empty() ? target : folder + "/" + target;
            struct stat info;
            if (::stat(path.c_str(), &info) != 0)
                return Result(errno == ENOENT   ? SE_ERR_FNF
                              : errno == EACCES ? SE_ERR_ACCESSDENIED
                                                : SE_ERR_PNF);
            // A name starting with '-' would be read as an option.
            if (target[0] == '-')
                target = "./" + target;
        }

        SProgramStart start;
        start.program = "xdg-open";
        start.arguments = {target};
        start.folder = folder;
        start.searchPath = true;
        if (!StartProgram(start))
            return Result(SE_ERR_FNF);
        return Result(42);
    }

} // extern "C"
