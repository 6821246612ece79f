#include "graphkit/WmvWriterFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowSystem.h"
#include "graphkit/WmProfile.h"

#include "dshow/WriterInterfaces.h"

#include <memory>

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
CFilterPin* InputByName(CDirectShowFilter* filter, const char* name, const GUID& major)
{
    CFilterPin* pin = new CFilterPin(filter, name, true);
    pin->SetMediaType(major, GUID_NULL);
    pin->SearchTag(name, true);
    return pin;
}
} // namespace

CWmvWriterFilter::CWmvWriterFilter(CDirectShowGraph* graph, const char* name)
    : CFileSinkFilter(graph, name), mVideoPin(InputByName(this, "Video", MEDIATYPE_Video)),
      mAudioPin(InputByName(this, "Audio", MEDIATYPE_Audio))
{
    mClassId = CLSID_WMAsfWriter;
}

CWmvWriterFilter::~CWmvWriterFilter()
{
    CWmvWriterFilter::Release();
    delete mAudioPin;
    delete mVideoPin;
}

bool CWmvWriterFilter::Create()
{
    if (!CFileSinkFilter::Create())
        return false;
    mWriterConfig = QueryFor<IConfigAsfWriter>(mFilter);
    return mWriterConfig && Configure();
}

void CWmvWriterFilter::Release()
{
    SafeRelease(mWriterConfig);
    mVideoPin->Release();
    mAudioPin->Release();
    CFileSinkFilter::Release();
}

bool CWmvWriterFilter::Configure()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mWriterConfig)
        return false;
    CWmProfile* profile = nullptr;
    std::unique_ptr<CWmProfile> copy;
    if (!mProfileName.IsEmpty())
    {
        profile = system->GetProfile(0, mProfileName);
        if (!profile)
            return false;
        // The writer makes an input for every stream of its profile: one that nothing feeds would hold
        // the file back.
        if (!mIncludeAudio)
            copy.reset(profile->CloneVideoOnly());
        else if (!mIncludeVideo)
            copy.reset(profile->CloneAudioOnly());
        if (!mIncludeAudio || !mIncludeVideo)
        {
            if (!copy)
                return false;
            profile = copy.get();
        }
    }
    else
    {
        profile = system->FindCloseMatch(0, mWantedBitrate, mIncludeVideo, mIncludeAudio);
        if (!profile)
            return false;
    }
    if (FAILED(mWriterConfig->ConfigureFilterUsingProfile(profile->GetProfile())))
        return false;
    mWriterConfig->SetIndexMode(FALSE);
    return true;
}
