// regsvr [-u] [-s] module.so
//
// Loads a module and runs its DllRegisterServer, or its DllUnregisterServer with -u, so that the module
// writes (or removes) its classes in the registry store. One line says what happened (-s: only
// failures). The exit status says how far it got: 0 done, 1 wrong arguments, 2 COM did not start, 3 the
// module did not load, 4 it has no such entry point, 5 the entry point failed.

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "win32/Module.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: regsvr [-u] [-s] module.so\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false, silent = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            silent = true;
        else if (argv[i][0] == '-' || path)
            return Usage();
        else
            path = argv[i];
    }
    if (!path)
        return Usage();

    // The module is named by its file: the registry keeps the absolute path.
    char resolved[PATH_MAX];
    if (!realpath(path, resolved))
    {
        std::fprintf(stderr, "regsvr: %s: no such file\n", path);
        return 3;
    }
    if (FAILED(CoInitialize(nullptr)))
    {
        std::fprintf(stderr, "regsvr: COM could not be initialised\n");
        return 2;
    }
    int status = 0;
    HMODULE module = LoadLibraryA(resolved);
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (!module)
    {
        std::fprintf(stderr, "regsvr: %s: the module could not be loaded\n", resolved);
        status = 3;
    }
    else if (auto run = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, entry)); !run)
    {
        std::fprintf(stderr, "regsvr: %s: the module has no %s\n", resolved, entry);
        status = 4;
    }
    else if (HRESULT hr = run(); FAILED(hr))
    {
        std::fprintf(stderr, "regsvr: %s: %s failed (0x%08X)\n", resolved, entry, unsigned(hr));
        status = 5;
    }
    else if (!silent)
        std::printf("regsvr: %s %s\n", unregister ? "unregistered" : "registered", resolved);
    if (module)
        FreeLibrary(module);
    CoUninitialize();
    return status;
}
