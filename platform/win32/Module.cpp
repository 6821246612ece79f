#include "win32/Module.h"

#include "win32/Error.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string ProgramFile()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

link_map* ProgramLinkMap()
{
    static link_map* sProgram = []
    {
        void* self = dlopen(nullptr, RTLD_NOW);
        link_map* map = nullptr;
        if (self)
            dlinfo(self, RTLD_DI_LINKMAP, &map);
        return map;
    }();
    return sProgram;
}

// The loaded object behind a handle, null for anything else: handles are never followed blindly.
link_map* LinkMapOf(HMODULE module)
{
    for (link_map* map = ProgramLinkMap(); map; map = map->l_next)
    {
        if (static_cast<void*>(map) == static_cast<void*>(module))
            return map;
    }
    return nullptr;
}

bool EndsWithDll(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0;
}

// "name.dll" and "name" stand for "libname.so"; other names are taken as they are.
std::string LibraryFileName(const std::string& name)
{
    if (EndsWithDll(name))
        return "lib" + name.substr(0, name.size() - 4) + ".so";
    if (name.find('.') == std::string::npos)
        return "lib" + name + ".so";
    return name;
}

std::string MappedPath(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return LibraryFileName(name);
    return name.substr(0, slash + 1) + LibraryFileName(name.substr(slash + 1));
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
} // namespace

const char* GetProgramLibraryFolder()
{
    static const std::string sFolder = []
    {
        const std::filesystem::path program(ProgramFile());
        return (program.parent_path().parent_path() / "lib").string();
    }();
    return sFolder.c_str();
}

extern "C"
{

    HMODULE WINAPI LoadLibraryA(LPCSTR name)
    {
        if (!name || !*name)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const std::string wanted(name);
        std::string path = MappedPath(wanted);
        bool exists = false;
        if (wanted.find('/') != std::string::npos)
        {
            std::error_code error;
            path = std::filesystem::absolute(path, error)
                       .lexically_normal()
                       .string(); // the module keeps a full file name
            exists = IsFile(path);
        }
        else
        {
            const std::string inFolder = std::string(GetProgramLibraryFolder()) + "/" + path;
            if (IsFile(inFolder))
            {
                path = inFolder;
                exists = true;
            }
        }
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
        {
            SetLastError(exists ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return static_cast<HMODULE>(module);
    }

    BOOL WINAPI FreeLibrary(HMODULE module)
    {
        link_map* map = LinkMapOf(module);
        if (!map)
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        if (map != ProgramLinkMap())
            dlclose(module);
        return TRUE;
    }

    FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name)
    {
        if (!LinkMapOf(module))
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // Names only; ordinals (a value below 0x10000 in place of the name) do not exist here.
        if (!name || reinterpret_cast<UINT_PTR>(name) < 0x10000)
        {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        dlerror();
        void* symbol = dlsym(module, name);
        if (!symbol)
        {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<FARPROC>(symbol);
    }

    HMODULE WINAPI GetModuleHandleA(LPCSTR name)
    {
        if (!name)
            return reinterpret_cast<HMODULE>(ProgramLinkMap());
        const std::string path = MappedPath(name);
        const bool byPath = path.find('/') != std::string::npos;
        for (link_map* map = ProgramLinkMap(); map; map = map->l_next)
        {
            if (!map->l_name || !*map->l_name)
                continue;
            if (byPath ? path == map->l_name : path == BaseName(map->l_name))
                return reinterpret_cast<HMODULE>(map);
        }
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

    BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module)
    {
        if (!module)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *module = nullptr;
        link_map* map = nullptr;
        if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
        {
            Dl_info info;
            if (!name || !dladdr1(name, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
            {
                SetLastError(ERROR_MOD_NOT_FOUND);
                return FALSE;
            }
        }
        else
        {
            map = reinterpret_cast<link_map*>(GetModuleHandleA(name));
            if (!map)
                return FALSE;
        }
        if (!(flags & (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT | GET_MODULE_HANDLE_EX_FLAG_PIN)) &&
            map != ProgramLinkMap() && map->l_name && *map->l_name)
            dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD); // the caller's own reference, freed by FreeLibrary
        *module = reinterpret_cast<HMODULE>(map);
        return TRUE;
    }

    DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
    {
        link_map* map = module ? LinkMapOf(module) : ProgramLinkMap();
        if (!map)
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        std::string path =
            (map == ProgramLinkMap() || !map->l_name || !*map->l_name) ? ProgramFile() : map->l_name;
        if (!fileName || size == 0)
        {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        if (path.size() >= size)
        {
            memcpy(fileName, path.data(), size - 1);
            fileName[size - 1] = 0;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return size;
        }
        memcpy(fileName, path.c_str(), path.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return DWORD(path.size());
    }
}
