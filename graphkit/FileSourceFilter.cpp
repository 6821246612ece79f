#include "graphkit/FileSourceFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"

#include "dshow/base/WideText.h"
#include "dshow/filters/FilterIds.h"
#include "filters/sourcefilters/sourcefilters.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
CFilterPin* OutputPin(CDirectShowFilter* filter, const char* name, const GUID& major, int index)
{
    CFilterPin* pin = new CFilterPin(filter, name, false);
    pin->SetMediaType(major, GUID_NULL);
    pin->SetIndex(index);
    return pin;
}
} // namespace

CFileSourceFilter::CFileSourceFilter(CDirectShowGraph* graph, const char* name) : CInputFilter(graph, name) {}

bool CFileSourceFilter::Create()
{
    if (mFilter || !mGraph || !mGraph->GetGraph())
        return false;
    IBaseFilter* source = nullptr;
    if (FAILED(mGraph->GetGraph()->AddSourceFilter(dshowbase::Widen(mFilePath).c_str(),
                                                   dshowbase::Widen(mName).c_str(), &source)))
        return false;
    mFilter = source;
    return mFilter != nullptr;
}

bool CFileSourceFilter::CreateAndLoad(IFileSourceFilter*& fileSource)
{
    if (!CDirectShowFilter::Create())
    {
        Release();
        return false;
    }
    fileSource = QueryFor<IFileSourceFilter>(mFilter);
    if (fileSource && SUCCEEDED(fileSource->Load(dshowbase::Widen(mFilePath).c_str(), nullptr)))
        return true;
    Release();
    return false;
}

void CFileSourceFilter::ReleaseLoaded(IFileSourceFilter*& fileSource, CFilterPin* video, CFilterPin* audio)
{
    SafeRelease(fileSource);
    video->Release();
    audio->Release();
}

CWmvFileSourceFilter::CWmvFileSourceFilter(CDirectShowGraph* graph, const char* name)
    : CFileSourceFilter(graph, name), mVideoOutPin(OutputPin(this, "Video Out", MEDIATYPE_Video, 0)),
      mAudioOutPin(OutputPin(this, "Audio Out", MEDIATYPE_Audio, 1))
{
    mClassId = CLSID_WMSourceFilter;
}

CWmvFileSourceFilter::~CWmvFileSourceFilter()
{
    CWmvFileSourceFilter::Release();
    delete mAudioOutPin;
    delete mVideoOutPin;
}

bool CWmvFileSourceFilter::Create()
{
    return CreateAndLoad(mFileSource);
}

void CWmvFileSourceFilter::Release()
{
    ReleaseLoaded(mFileSource, mVideoOutPin, mAudioOutPin);
    CFileSourceFilter::Release();
}

CAsfReader::CAsfReader(CDirectShowGraph* graph, const char* name) : CWmvFileSourceFilter(graph, name)
{
    mClassId = CLSID_WMAsfReader;
    mVideoOutPin->SearchTag("Video", false);
    mVideoOutPin->SetIndex(-1);
    mAudioOutPin->SearchTag("Audio", false);
    mAudioOutPin->SetIndex(-1);
}

CQuickTimeDecoder::CQuickTimeDecoder(CDirectShowGraph* graph, const char* name)
    : CFileSourceFilter(graph, name), mVideoOutPin(OutputPin(this, "Video Out", MEDIATYPE_Video, -1)),
      mAudioOutPin(OutputPin(this, "Audio Out", MEDIATYPE_Audio, -1))
{
    mClassId = CLSID_QuickTimeDecoderFilter;
}

CQuickTimeDecoder::~CQuickTimeDecoder()
{
    CQuickTimeDecoder::Release();
    delete mAudioOutPin;
    delete mVideoOutPin;
}

bool CQuickTimeDecoder::Create()
{
    return CreateAndLoad(mFileSource);
}

void CQuickTimeDecoder::Release()
{
    ReleaseLoaded(mFileSource, mVideoOutPin, mAudioOutPin);
    CFileSourceFilter::Release();
}
