#include "graphkit/MultiplexerFilter.h"

#include "graphkit/ComUtils.h"

#include "dshow/WriterInterfaces.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
CFilterPin* NewPin(CDirectShowFilter* filter, const char* name, bool input, const GUID& major)
{
    CFilterPin* pin = new CFilterPin(filter, name, input);
    pin->SetMediaType(major, GUID_NULL);
    return pin;
}
} // namespace

CMultiplexerFilter::CMultiplexerFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mVideoInPin(NewPin(this, "Video In", true, MEDIATYPE_Video)),
      mAudioInPin(NewPin(this, "Audio In", true, MEDIATYPE_Audio)),
      mOutputPin(NewPin(this, "Output", false, GUID_NULL))
{
}

CMultiplexerFilter::~CMultiplexerFilter()
{
    CMultiplexerFilter::Release();
    delete mOutputPin;
    delete mAudioInPin;
    delete mVideoInPin;
}

void CMultiplexerFilter::Release()
{
    mOutputPin->Release();
    mVideoInPin->Release();
    mAudioInPin->Release();
    CDirectShowFilter::Release();
}

CAviMuxFilter::CAviMuxFilter(CDirectShowGraph* graph, const char* name) : CMultiplexerFilter(graph, name)
{
    mClassId = CLSID_AviDest;
    for (CFilterPin* pin : {mVideoInPin, mAudioInPin})
    {
        pin->SetMediaType(GUID_NULL, GUID_NULL);
        pin->MakeDynamic(true);
    }
}

bool CAviMuxFilter::Create()
{
    if (!CMultiplexerFilter::Create())
        return false;
    IConfigInterleaving* interleaving = QueryFor<IConfigInterleaving>(mFilter);
    const bool interleaves = interleaving != nullptr;
    SafeRelease(interleaving);
    return interleaves;
}

CWavMuxFilter::CWavMuxFilter(CDirectShowGraph* graph, const char* name) : CMultiplexerFilter(graph, name)
{
    mClassId = CLSID_OutsideWavMux;
    mAudioInPin->SetMediaType(GUID_NULL, GUID_NULL);
}

CDvMuxFilter::CDvMuxFilter(CDirectShowGraph* graph, const char* name) : CMultiplexerFilter(graph, name)
{
    mClassId = CLSID_DVMux;
}

COggMuxFilter::COggMuxFilter(CDirectShowGraph* graph, const char* name) : CMultiplexerFilter(graph, name)
{
    mClassId = CLSID_OutsideOggMux;
    mAudioInPin->SetMediaType(GUID_NULL, GUID_NULL);
}
