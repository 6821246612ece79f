#include "graphkit/DirectShowAdministrator.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/InputStage.h"
#include "graphkit/OutputFilter.h"

CDirectShowAdministrator::~CDirectShowAdministrator()
{
    CDirectShowAdministrator::Release();
}

bool CDirectShowAdministrator::Create()
{
    Release();
    if (CreateGraph() && CreateInputFilters() && CreateOutputFilters() && ConnectFilters())
    {
        mGraph->SetVideoWindow(mVideoWindow);
        return true;
    }
    Release();
    return false;
}

void CDirectShowAdministrator::Release()
{
    Stop();
    DisconnectFilters();
    ReleaseOutputFilters();
    ReleaseInputFilters();
    ReleaseGraph();
}

bool CDirectShowAdministrator::CreateGraph()
{
    if (!mGraph)
        mGraph = new CDirectShowGraph;
    if (!mGraph->Create())
    {
        delete mGraph;
        mGraph = nullptr;
        return false;
    }
    mGraph->AddListener(this);
    return true;
}

bool CDirectShowAdministrator::ConnectFilters()
{
    if (mInputStage && mOutputStage &&
        mOutputStage->Connect(mInputStage->GetVideoPin(), mInputStage->GetAudioPin()))
        return true;
    DisconnectFilters();
    return false;
}

void CDirectShowAdministrator::DisconnectFilters()
{
    if (mOutputStage)
        mOutputStage->Disconnect();
    if (mInputStage)
        mInputStage->DisconnectFilters();
}

void CDirectShowAdministrator::ReleaseOutputFilters()
{
    if (!mOutputStage)
        return;
    mOutputStage->Release();
    delete mOutputStage;
    mOutputStage = nullptr;
}

void CDirectShowAdministrator::ReleaseInputFilters()
{
    if (!mInputStage)
        return;
    mInputStage->Release();
    delete mInputStage;
    mInputStage = nullptr;
}

void CDirectShowAdministrator::ReleaseGraph()
{
    if (!mGraph)
        return;
    mGraph->Release();
    // The graph's destructor tells this listener that it is gone.
    CDirectShowGraph* graph = mGraph;
    mGraph = nullptr;
    delete graph;
}

bool CDirectShowAdministrator::Play()
{
    return mGraph && mGraph->Play();
}

bool CDirectShowAdministrator::Stop()
{
    if (!mGraph || !mGraph->Stop())
        return false;
    mGraph->SetPosition(0);
    return true;
}

bool CDirectShowAdministrator::Pause()
{
    return mGraph && mGraph->Pause();
}

bool CDirectShowAdministrator::IsPlaying()
{
    return mGraph && mGraph->IsPlaying();
}

bool CDirectShowAdministrator::IsPaused()
{
    return mGraph && mGraph->IsPaused();
}

bool CDirectShowAdministrator::IsStopped()
{
    return !mGraph || mGraph->IsStopped();
}

bool CDirectShowAdministrator::ListenToMessage(LONG msg, const void* a, const void* b)
{
    switch (msg)
    {
        case MessageGraphComplete:
            Stop();
            *static_cast<LONG*>(const_cast<void*>(a)) = 1;
            // A listener may release the task, or delete it, during this broadcast: nothing of it is
            // touched afterwards.
            Broadcast(MessageGraphComplete, this, mGraph);
            return true;
        case MessageGraphStateChanged:
            Broadcast(MessageGraphStateChanged, this, mGraph);
            return true;
        default:
            return CListener::ListenToMessage(msg, a, b);
    }
}
