#include "FuzzDocument.h"

#include "corekit/PersistStorage.h"
#include "uikit/RegistryPersistStorage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

std::string FuzzFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        struct stat info;
        const std::string base = ::stat("/dev/shm", &info) == 0 ? "/dev/shm" : "/tmp";
        folder = base + "/feldana-fuzz-" + std::to_string(::getpid());
        ::mkdir(folder.c_str(), 0700);
        ::setenv("OSTREL_HOME", folder.c_str(), 1);
        std::atexit(
            []
            {
                std::error_code error;
                std::filesystem::remove_all(folder, error);
            });
    }
    return folder;
}

std::vector<uint8_t> StoredStream(const CPersistObject& object)
{
    CPersistStorage storage;
    object.Save(storage);
    ULONG size = 0;
    const unsigned char* data = storage.GetData(size);
    return std::vector<uint8_t>(data, data + size);
}

std::string IniText(const CPersistObject& object, const std::string& path)
{
    ::unlink(path.c_str());
    {
        CRegistryPersistStorage storage("Settings", path.c_str());
        object.Save(storage);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
