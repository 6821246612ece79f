#include "graphkit/DirectShowLoop.h"

#include "graphkit/DirectShowAdministrator.h"
#include "graphkit/DirectShowGraph.h"

CDirectShowLoop::~CDirectShowLoop()
{
    delete mAdministrator;
}

void CDirectShowLoop::SetVideoWindow(CDirectShowWindow* window)
{
    mVideoWindow = window;
    if (mAdministrator)
        mAdministrator->SetVideoWindow(window);
}

bool CDirectShowLoop::Start()
{
    if (!mAdministrator)
    {
        mAdministrator = CreateAdministrator();
        if (mAdministrator)
            mAdministrator->AddListener(this);
    }
    if (!mAdministrator)
        return false;
    mAdministrator->SetVideoWindow(mVideoWindow);
    return ProcessNext();
}

bool CDirectShowLoop::ProcessNext()
{
    while (NextItem())
    {
        if (ProcessItem())
        {
            Broadcast(MessageLoopItemStarted, this, nullptr);
            return true;
        }
        FailItem();
    }
    FinishLoop();
    Broadcast(MessageLoopFinished, this, nullptr);
    return false;
}

void CDirectShowLoop::Cancel()
{
    if (mAdministrator)
    {
        mAdministrator->Stop();
        mAdministrator->Release();
        delete mAdministrator;
        mAdministrator = nullptr;
    }
    Broadcast(MessageLoopFinished, this, nullptr);
}

bool CDirectShowLoop::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageGraphComplete)
    {
        // Inside the administrator's own completion broadcast: it touches nothing of itself afterwards,
        // so its graph may go and the next one be built here.
        if (mAdministrator)
        {
            mAdministrator->Stop();
            mAdministrator->Release();
            ProcessNext();
        }
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}
