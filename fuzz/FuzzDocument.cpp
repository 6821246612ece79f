#include "FuzzDocument.h"

#include "corekit/MetaClass.h"
#include "corekit/MetaClassController.h"
#include "corekit/PersistStorage.h"
#include "corekit/PointerList.h"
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

std::vector<LONG> RegisteredTypes()
{
    std::vector<LONG> types;
    const CPointerList* classes = CMetaClassController::mClassList;
    for (int i = 0; classes != nullptr && i < classes->GetItemCount(); ++i)
        types.push_back(static_cast<const CMetaClass*>(classes->GetAt(i))->GetType());
    return types;
}

std::vector<uint8_t> CompleteStream(const CPersistObject& object)
{
    CPersistStorage storage;
    object.SaveComplete(storage);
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
