#include "win32/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const kDefaultApplicationName = "Software";

std::mutex& ApplicationNameLock()
{
    static std::mutex lock;
    return lock;
}

std::string& ApplicationNameSlot()
{
    static std::string name = kDefaultApplicationName;
    return name;
}

bool IsPlainName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return false;
    const std::string text = name;
    return text != "." && text != ".." && text.find('/') == std::string::npos;
}

// The absolute, lexically normal form of a path with the symbolic links of its folders resolved; the last
// component is kept as it is so that a file that is itself a link is still seen where it was asked for.
fs::path ResolveFolders(const char* path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return {};
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename())
        return {};
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    if (error)
        return absolute;
    return folder / absolute.filename();
}
} // namespace

std::string UUserFolders::GetUserFolder()
{
    const char* home = std::getenv("OSTREL_HOME");
    if (home != nullptr && *home != '\0')
    {
        std::string folder = home;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (xdg != nullptr && xdg[0] == '/')
        config = xdg;
    else
    {
        const char* user = std::getenv("HOME");
        config = std::string(user != nullptr ? user : "") + "/.config";
    }
    while (config.size() > 1 && config.back() == '/')
        config.pop_back();
    return config + "/Ostrel";
}

std::string UUserFolders::GetProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path().string();
}

void UUserFolders::SetApplicationName(const char* name)
{
    std::lock_guard<std::mutex> guard(ApplicationNameLock());
    ApplicationNameSlot() = IsPlainName(name) ? name : kDefaultApplicationName;
}

std::string UUserFolders::GetApplicationName()
{
    std::lock_guard<std::mutex> guard(ApplicationNameLock());
    return ApplicationNameSlot();
}

std::string UUserFolders::GetRedirectPath(const char* path)
{
    if (path == nullptr || *path == '\0')
        return {};
    const std::string programFolder = GetProgramFolder();
    if (programFolder.empty())
        return {};
    const fs::path file = ResolveFolders(path);
    if (file.empty())
        return {};
    const fs::path relative = file.lexically_relative(programFolder);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    if (relative == ".")
        return {};
    return (fs::path(GetUserFolder()) / GetApplicationName() / relative).string();
}

std::string UUserFolders::GetReadPath(const char* path)
{
    if (path == nullptr)
        return {};
    const std::string redirect = GetRedirectPath(path);
    if (!redirect.empty())
    {
        struct stat info;
        if (::stat(redirect.c_str(), &info) == 0)
            return redirect;
    }
    return path;
}

std::string UUserFolders::GetWritePath(const char* path)
{
    if (path == nullptr)
        return {};
    const std::string redirect = GetRedirectPath(path);
    if (redirect.empty())
        return path;
    MakeFolders(fs::path(redirect).parent_path().string());
    return redirect;
}

bool UUserFolders::MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}
