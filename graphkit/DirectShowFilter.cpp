#include "graphkit/DirectShowFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"

#include "com/ClassRegistry.h"
#include "com/TaskMemory.h"
#include "corekit/StringBuffer.h"

#include <cctype>
#include <cstring>

using graphkit::AnyDevice;
using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
// A compressor's display name names it after a backslash or a digit ("...\msvc", "...\85MPEG Layer-3");
// the same text inside a word, or at the very start, is another compressor's.
bool NamesCompressor(const CString& displayName, const CString& text)
{
    if (text.IsEmpty())
        return false;
    const char* name = displayName;
    for (const char* found = std::strstr(name, text); found; found = std::strstr(found + 1, text))
    {
        if (found == name)
            continue;
        unsigned char before = static_cast<unsigned char>(found[-1]);
        if (before == '\\' || std::isdigit(before))
            return true;
    }
    return false;
}

IBaseFilter* Bind(IMoniker* moniker)
{
    IBaseFilter* filter = nullptr;
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter))))
        return nullptr;
    return filter;
}
} // namespace

CDirectShowFilter::CDirectShowFilter(CDirectShowGraph* graph, const char* name) : mGraph(graph), mName(name)
{
}

CDirectShowFilter::~CDirectShowFilter()
{
    CDirectShowFilter::Release();
}

bool CDirectShowFilter::Create()
{
    if (mFilter)
    {
        Release();
        return false;
    }
    bool made = mIsDmo               ? CreateDmo()
                : mIsVideoCompressor ? CreateVcm()
                : mIsAudioCompressor ? CreateAcm()
                                     : CreateFilter();
    if (!made)
        return false;
    if (mGraph && mGraph->GetGraph())
        mGraph->GetGraph()->AddFilter(mFilter, UStringBuffer::ToWide(mName));
    return true;
}

void CDirectShowFilter::Release()
{
    SafeRelease(mSeeking);
    SafeRelease(mPassTime);
    if (!mFilter)
        return;
    if (mGraph && mGraph->GetGraph())
        mGraph->GetGraph()->RemoveFilter(mFilter);
    SafeRelease(mFilter);
}

bool CDirectShowFilter::CreateFilter()
{
    if (FAILED(CoCreateInstance(mClassId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mFilter))))
        mFilter = nullptr;
    return mFilter != nullptr;
}

bool CDirectShowFilter::CreateDmo()
{
    if (FAILED(CoCreateInstance(CLSID_DMOWrapperFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                IID_PPV_ARGS(&mFilter))))
    {
        mFilter = nullptr;
        return false;
    }
    IDMOWrapperFilter* wrapper = QueryFor<IDMOWrapperFilter>(mFilter);
    HRESULT hr = wrapper ? wrapper->Init(mClassId, mDmoCategory) : E_NOINTERFACE;
    SafeRelease(wrapper);
    // A wrapper without its DMO is no decoder: it is not kept.
    if (FAILED(hr))
        SafeRelease(mFilter);
    return mFilter != nullptr;
}

bool CDirectShowFilter::CreateVcm()
{
    return CreateCompressor(CLSID_VideoCompressorCategory);
}

bool CDirectShowFilter::CreateAcm()
{
    return CreateCompressor(CLSID_AudioCompressorCategory);
}

bool CDirectShowFilter::CreateCompressor(REFCLSID category)
{
    if (mFilter)
        return true;
    AnyDevice(category,
              [&](IMoniker* device, LPCOLESTR displayName, LPCOLESTR)
              {
                  const CString name(displayName);
                  if (NamesCompressor(name, mMatchText1))
                      mFilter = Bind(device);
                  if (!mFilter && NamesCompressor(name, mMatchText2))
                      mFilter = Bind(device);
                  return mFilter != nullptr;
              });
    return mFilter != nullptr;
}

void CDirectShowFilter::SetGraph(CDirectShowGraph* graph)
{
    Release();
    mGraph = graph;
}

void CDirectShowFilter::SetName(const char* name)
{
    Release();
    mName = name;
}

IMediaSeeking* CDirectShowFilter::Seeking()
{
    if (!mSeeking)
        mSeeking = QueryFor<IMediaSeeking>(mFilter);
    return mSeeking;
}

bool CDirectShowFilter::SetPosition(double seconds)
{
    return Seeking() && SUCCEEDED(graphkit::SeekToKeyFrame(mSeeking, seconds));
}

bool CDirectShowFilter::GetPosition(double& seconds)
{
    return graphkit::ReadSeconds(Seeking(), &IMediaSeeking::GetCurrentPosition, seconds);
}

bool CDirectShowFilter::GetDuration(double& seconds)
{
    return graphkit::ReadSeconds(Seeking(), &IMediaSeeking::GetDuration, seconds);
}

bool CDirectShowFilter::GetPassTime(double& seconds)
{
    if (!mPassTime)
        mPassTime = QueryFor<IPassTime>(mFilter);
    return mPassTime && SUCCEEDED(mPassTime->GetPassTime(&seconds));
}
