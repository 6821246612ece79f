#include "graphkit/DirectShowInterface.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/DirectShowUtils.h"
#include "graphkit/Resource.h"

#include "ui/afx/App.h"
#include "ui/afx/String.h"
#include "uikit/ShellUtils.h"
#include "uikit/WebAddresses.h"

CDirectShowInterface::CDirectShowInterface()
{
    mSeekTimer.AddListener(this);
}

CDirectShowInterface::~CDirectShowInterface()
{
    SetGraph(nullptr);
    mSeekTimer.RemoveListener(this);
}

void CDirectShowInterface::SetGraph(CDirectShowGraph* graph)
{
    if (graph == mGraph)
        return;
    if (mGraph)
        mGraph->RemoveListener(this);
    mGraph = graph;
    if (graph)
        graph->AddListener(this);
    EnableSeeker(graph && graph->SeekerConnected());
    ReflectState();
}

void CDirectShowInterface::EnableSeeker(bool enable)
{
    if (enable)
        mSeekTimer.Activate(10);
    else
        mSeekTimer.Deactivate();
}

bool CDirectShowInterface::ListenToMessage(LONG msg, const void* a, const void* b)
{
    switch (msg)
    {
        case MessageSeekerConnected:
            EnableSeeker(true);
            return true;
        case MessageSeekerDisconnected:
            EnableSeeker(false);
            return true;
        case MessageGraphComplete:
            return true; // the handled flag is left to the graph's owner
        case MessageGraphStateChanged:
            ReflectState();
            return true;
        case MessageTimerTick:
            ReflectSeeker();
            return true;
        case MessageBroadcasterGone:
            // A followed graph that is destroyed is forgotten, never reached again.
            if (a == static_cast<const CBroadcaster*>(mGraph))
                mGraph = nullptr;
            break;
    }
    return CListener::ListenToMessage(msg, a, b);
}

namespace
{
bool Refuse(UINT text, const CString& downloadAddress)
{
    CString message;
    message.LoadString(text);
    AfxMessageBox(message);
    UShellUtils::Open(downloadAddress);
    return false;
}
} // namespace

bool UDirectShowInterface::CheckValidVersion(bool needWindowsMedia)
{
    if (UDirectShowUtils::GetDXVersion() < 0x800)
        return Refuse(IDS_DIRECTX_REQUIRED, UWebAddresses::GetDxDownloadAddress());
    if (!needWindowsMedia || UDirectShowUtils::GetWMFVersion() > 0x8FF)
        return true;
    return Refuse(IDS_WMF_REQUIRED, UWebAddresses::GetWmfDownloadAddress());
}
