// The client side that modules link: each call of the toolbox forwards to the runtime, which
// InitializeQTML loads from the program's library folder. Until it is loaded (or when it is not
// installed) every call gives its "not there" result, so a module without the runtime works on.

#include "quicktime/ClientTesting.h"
#include "quicktime/Entries.h"
#include "win32/Module.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<const SQuickTimeEntries*> sEntries{nullptr};
std::mutex sLoading;
const char* sLibrary = QUICKTIME_RUNTIME_LIBRARY;

OSErr Load()
{
    if (sEntries.load(std::memory_order_acquire))
        return noErr;
    std::lock_guard lock(sLoading);
    if (sEntries.load(std::memory_order_acquire))
        return noErr;
    HMODULE module = LoadLibraryA(sLibrary);
    if (!module)
        return qtmlDllLoadErr;
    auto getEntries = reinterpret_cast<QTMLGetEntriesProc>(GetProcAddress(module, QUICKTIME_ENTRIES_EXPORT));
    const SQuickTimeEntries* entries = getEntries ? getEntries(kQuickTimeEntriesVersion) : nullptr;
    if (!entries || entries->size != sizeof(SQuickTimeEntries))
    {
        FreeLibrary(module);
        return qtmlDllEntryNotFoundErr;
    }
    // The runtime stays loaded while the process lives: handles of it may be anywhere.
    sEntries.store(entries, std::memory_order_release);
    return noErr;
}
} // namespace

namespace quicktime::client
{
void SetRuntimeLibrary(const char* name)
{
    std::lock_guard lock(sLoading);
    sLibrary = name;
    sEntries.store(nullptr, std::memory_order_release);
}
} // namespace quicktime::client

extern "C"
{
    OSErr InitializeQTML(SInt32 flag)
    {
        const OSErr loaded = Load();
        return loaded != noErr ? loaded : sEntries.load(std::memory_order_acquire)->InitializeQTML(flag);
    }

#define QUICKTIME_FORWARD(type, name, params, args, absent)                                                  \
    type name params                                                                                         \
    {                                                                                                        \
        const SQuickTimeEntries* entries = sEntries.load(std::memory_order_acquire);                         \
        if (!entries)                                                                                        \
            return absent;                                                                                   \
        return entries->name args;                                                                           \
    }
    QUICKTIME_ENTRIES(QUICKTIME_FORWARD)
#undef QUICKTIME_FORWARD
}
