#pragma once

#include "win32/Types.h"
#include "winkit/Export.h"

#include <atomic>

class CThreadBufferController;

// The worker of a CThreadBufferController: writes the controller's filled buffers until it is told to
// end, and then writes what is still filled before it stops. An idle worker looks again every 20 ms, or
// at once when woken.
class WINKIT_API CDoubleBufferThread
{
public:
    CDoubleBufferThread();
    CDoubleBufferThread(const CDoubleBufferThread&) = delete;
    CDoubleBufferThread& operator=(const CDoubleBufferThread&) = delete;
    // Ends the thread and waits for it.
    virtual ~CDoubleBufferThread();

    void SetController(CThreadBufferController* controller) { mController = controller; }
    // Starts the thread; false when it could not be made.
    bool Execute();
    virtual void ExecuteSelf();
    // The thread's last step: its handle is closed and cleared, and it touches this object no more.
    void Finish();
    bool IsRunning() const { return mThread.load() != nullptr; }
    // Asks the loop to end; does not wait.
    void End();
    // Makes an idle worker look for work now.
    void Wake();

private:
    static DWORD WINAPI Run(LPVOID parameter);

    CThreadBufferController* mController = nullptr;
    std::atomic<HANDLE> mThread{nullptr};
    std::atomic<bool> mStop{false};
    HANDLE mWake;
};
