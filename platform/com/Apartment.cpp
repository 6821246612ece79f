#include "com/Apartment.h"

#include "com/ComLibrary.h"

#include <mutex>

namespace
{

// Threads in each model. Built when the library loads.
struct SApartments
{
    std::mutex lock;
    int singleThreaded = 0;
    int multiThreaded = 0;
};
SApartments* sApartments = nullptr;

// The calling thread's calls. A thread that ends without balancing them leaves its model then.
struct SThreadState
{
    int count = 0;
    bool multiThreaded = false;

    ~SThreadState()
    {
        if (count > 0)
            Leave(multiThreaded);
    }

    static void Enter(bool multi)
    {
        if (!sApartments)
            return;
        std::lock_guard<std::mutex> guard(sApartments->lock);
        ++(multi ? sApartments->multiThreaded : sApartments->singleThreaded);
    }

    static void Leave(bool multi)
    {
        if (!sApartments)
            return;
        bool last;
        {
            std::lock_guard<std::mutex> guard(sApartments->lock);
            --(multi ? sApartments->multiThreaded : sApartments->singleThreaded);
            last = sApartments->multiThreaded == 0 && sApartments->singleThreaded == 0;
        }
        // The process's last thread to leave COM unloads the modules no object needs any more.
        if (last)
            com::FreeUnusedModules();
    }
};
thread_local SThreadState tThread;

} // namespace

void com::StartApartments()
{
    sApartments = new SApartments;
}

void com::StopApartments()
{
    delete sApartments;
    sApartments = nullptr;
}

bool com::IsThreadInitialized()
{
    if (tThread.count > 0)
        return true;
    if (!sApartments)
        return false;
    std::lock_guard<std::mutex> guard(sApartments->lock);
    return sApartments->multiThreaded > 0;
}

extern "C"
{

    HRESULT WINAPI CoInitialize(LPVOID reserved)
    {
        return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
    }

    HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD flags)
    {
        if (reserved)
            return E_INVALIDARG;
        const bool multi = !(flags & COINIT_APARTMENTTHREADED);
        SThreadState& state = tThread;
        if (state.count > 0)
        {
            if (state.multiThreaded != multi)
                return RPC_E_CHANGED_MODE;
            ++state.count;
            return S_FALSE;
        }
        state.count = 1;
        state.multiThreaded = multi;
        SThreadState::Enter(multi);
        return S_OK;
    }

    void WINAPI CoUninitialize()
    {
        SThreadState& state = tThread;
        if (state.count == 0)
            return;
        if (--state.count == 0)
            SThreadState::Leave(state.multiThreaded);
    }

} // extern "C"
