#include "uikit/PersistUtils.h"

#include "corekit/PersistObject.h"
#include "corekit/PersistStorage.h"
#include "win32/File.h"
#include "win32/Sync.h"

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A text longer than this is not one the system stores (paths, names, profile names): its length comes
// from a damaged stream. Only the storages that keep no bytes of their own are held to it.
const ULONG kLongestText = 1u << 20;

// Temporary names tried before a save gives up.
const int kNameAttempts = 1000;

// A name beside the file that no other save of this process uses; a process that died while saving may
// have left one behind under a number that a later process of the same id takes again.
std::string TemporaryName(const char* path)
{
    static std::atomic<unsigned> sCounter{0};
    return std::string(path) + ".saving-" + std::to_string(::getpid()) + "-" +
           std::to_string(sCounter.fetch_add(1));
}

bool WriteWhole(HANDLE file, const unsigned char* data, ULONG size)
{
    while (size > 0)
    {
        DWORD written = 0;
        if (!WriteFile(file, data, size, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}
} // namespace

bool UPersistUtils::Save(const char* path, CPersistObject& object)
{
    if (path == nullptr || *path == '\0')
        return false;
    CPersistStorage storage;
    object.Save(storage);
    ULONG size = 0;
    const unsigned char* data = storage.GetData(size);

    // Made new, never opened where it exists: a name found taken (left behind, or planted as a link) is
    // passed over for the next.
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt)
    {
        temporary = TemporaryName(path);
        file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteWhole(file, data, size) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written || !MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DeleteFile(temporary.c_str());
        return false;
    }
    return true;
}

bool UPersistUtils::Load(const char* path, CPersistObject& object)
{
    if (path == nullptr)
        return false;
    HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<unsigned char> bytes;
    bool read = true;
    for (;;)
    {
        unsigned char chunk[65536];
        DWORD count = 0;
        if (!ReadFile(file, chunk, sizeof(chunk), &count, nullptr))
        {
            read = false;
            break;
        }
        if (count == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    CloseHandle(file);
    if (!read || bytes.size() > 0xFFFFFFFFu)
        return false;
    CPersistStorage storage;
    storage.SetData(bytes.data(), static_cast<ULONG>(bytes.size()));
    return LoadWhole(storage, object);
}

bool UPersistUtils::Load(CPersistStorage& storage, CString& text)
{
    ULONG length = 0;
    storage.Load(length);
    if (length == 0)
        length = 1;
    // A storage that keeps its bytes cannot hold a text longer than all of them.
    ULONG held = 0;
    const ULONG limit = storage.GetData(held) != nullptr ? held : kLongestText;
    // A string holds at most the largest int of characters.
    if (length > limit || length > static_cast<ULONG>(INT_MAX))
    {
        storage.AbandonLoad();
        text.Empty();
        return false;
    }
    char* buffer = text.GetBuffer(static_cast<int>(length));
    storage.Load(reinterpret_cast<unsigned char*>(buffer), length);
    buffer[length] = '\0';
    text.ReleaseBuffer(-1);
    return true;
}

bool UPersistUtils::LoadWhole(CPersistStorage& storage, CPersistObject& object)
{
    std::unique_ptr<CPersistObject> trial(object.Clone());
    if (!trial)
        return false;
    storage.ResetLoad(true);
    if (!trial->Load(storage))
        return false;
    storage.ResetLoad(true);
    return object.Load(storage);
}
