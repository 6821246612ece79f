#include "win32/Shell.h"

#include "win32/Error.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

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

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        if (posix_spawn_file_actions_init(&actions) != 0)
            return Result(SE_ERR_OOM);
        if (posix_spawnattr_init(&attributes) != 0)
        {
            posix_spawn_file_actions_destroy(&actions);
            return Result(SE_ERR_OOM);
        }
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        // A process group of its own: an interrupt meant for the program leaves the opened viewer alone.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        char program[] = "xdg-open";
        char* argv[] = {program, target.data(), nullptr};
        pid_t pid = 0;
        int error = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
        {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return Result(SE_ERR_FNF);
        }
        // Nobody waits for the handler; this reaps it so it leaves no zombie behind.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return Result(42);
    }

} // extern "C"
