#include "graphkit/LiveFeedAdministrator.h"

#include "graphkit/CaptureInputFilters.h"
#include "graphkit/RendererOutputFilter.h"

CLiveFeedAdministrator::~CLiveFeedAdministrator()
{
    CLiveFeedAdministrator::Release();
}

bool CLiveFeedAdministrator::CreateInputFilters()
{
    auto* stage = new CVideoCaptureInputFilters(mGraph);
    stage->SetVideoDeviceName(mVideoSource);
    stage->SetDeviceName(mAudioSource);
    stage->SetConnectorName(mAudioConnector);
    mInputStage = stage;
    return stage->Create();
}

bool CLiveFeedAdministrator::CreateOutputFilters()
{
    mOutputStage = new CRendererOutputFilter(mGraph);
    return mOutputStage->Create();
}
