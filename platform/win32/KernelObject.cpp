#include "win32/KernelObject.h"

#include "win32/Error.h"

#include <deque>
#include <unordered_map>

namespace
{
struct STable
{
    std::mutex mutex;
    std::unordered_map<UINT_PTR, std::shared_ptr<CKernelObject>> objects;
    UINT_PTR next = 0x1000;
};

thread_local std::deque<std::function<void()>> tCompletions;

STable& Table()
{
    static STable* sTable = new STable; // never destroyed: threads may close handles during exit
    return *sTable;
}
} // namespace

void SetLastErrorInvalidHandle()
{
    SetLastError(ERROR_INVALID_HANDLE);
}

HANDLE UKernelObjects::Insert(std::shared_ptr<CKernelObject> object)
{
    STable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const UINT_PTR key = table.next;
    table.next += 4;
    table.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<CKernelObject> UKernelObjects::Find(HANDLE handle)
{
    STable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == table.objects.end())
    {
        SetLastErrorInvalidHandle();
        return nullptr;
    }
    return found->second;
}

bool UKernelObjects::Remove(HANDLE handle)
{
    std::shared_ptr<CKernelObject> object; // released outside the table's lock
    STable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == table.objects.end())
        return false;
    object = std::move(found->second);
    table.objects.erase(found);
    return true;
}

std::mutex& UKernelObjects::WaitMutex()
{
    static std::mutex* sMutex = new std::mutex;
    return *sMutex;
}

std::condition_variable& UKernelObjects::WaitCondition()
{
    static std::condition_variable* sCondition = new std::condition_variable;
    return *sCondition;
}

void UKernelObjects::NotifyWaiters()
{
    WaitCondition().notify_all();
}

void UKernelObjects::QueueCompletion(std::function<void()> routine)
{
    tCompletions.push_back(std::move(routine));
}

bool UKernelObjects::RunCompletions()
{
    bool ran = false;
    while (!tCompletions.empty())
    {
        std::function<void()> routine = std::move(tCompletions.front());
        tCompletions.pop_front();
        routine();
        ran = true;
    }
    return ran;
}
