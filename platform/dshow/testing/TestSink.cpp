#include "dshow/testing/TestSink.h"

#include "win32/Thread.h"
#include "win32/Time.h"

#include <algorithm>
#include <chrono>

namespace
{
// {6A2F9B31-7C15-4E0D-8B42-1F5D3A6C9E02}
DEFINE_GUID(CLSID_TestSink, 0x6A2F9B31, 0x7C15, 0x4E0D, 0x8B, 0x42, 0x1F, 0x5D, 0x3A, 0x6C, 0x9E, 0x02);
} // namespace

CTestSink::CTestSink(std::vector<GUID> majorTypes, HRESULT* result)
    : CBaseRenderer(CLSID_TestSink, "test sink", nullptr, result), mMajorTypes(std::move(majorTypes))
{
}

CTestSink* CTestSink::Create(std::vector<GUID> majorTypes)
{
    HRESULT hr = S_OK;
    auto* sink = new CTestSink(std::move(majorTypes), &hr);
    sink->AddRef();
    return sink;
}

HRESULT CTestSink::CheckMediaType(const CMediaType* type)
{
    if (mMajorTypes.empty())
        return S_OK;
    return std::find(mMajorTypes.begin(), mMajorTypes.end(), *type->Type()) != mMajorTypes.end() ? S_OK
                                                                                                 : E_FAIL;
}

HRESULT CTestSink::DoRenderSample(IMediaSample* sample)
{
    SReceivedSample received;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    received.buffer = buffer;
    LONG length = sample->GetActualDataLength();
    if (buffer && length > 0)
        received.data.assign(buffer, buffer + length);
    HRESULT timed = sample->GetTime(&received.start, &received.stop);
    received.timed = SUCCEEDED(timed);
    received.stopValid = timed == S_OK;
    received.syncPoint = sample->IsSyncPoint() == S_OK;
    received.discontinuity = sample->IsDiscontinuity() == S_OK;
    received.preroll = sample->IsPreroll() == S_OK;
    AM_MEDIA_TYPE* type = nullptr;
    if (sample->GetMediaType(&type) == S_OK && type)
    {
        received.typeChange = std::make_shared<CMediaType>(*type);
        DeleteMediaType(type);
    }
    received.thread = GetCurrentThreadId();
    CRefTime streamTime;
    bool known;
    {
        CAutoLock renderer(&m_RendererLock); // the clock and start time change under it
        known = SUCCEEDED(StreamTime(streamTime));
    }
    if (known)
    {
        received.streamTimeKnown = true;
        received.streamTime = streamTime;
    }
    if (DWORD delay = mPresentDelay)
        Sleep(delay);
    std::lock_guard<std::mutex> lock(mLock);
    mSamples.push_back(std::move(received));
    mChanged.notify_all();
    return S_OK;
}

void CTestSink::OnReceiveFirstSample(IMediaSample*)
{
    std::lock_guard<std::mutex> lock(mLock);
    ++mFirstSamples;
    mChanged.notify_all();
}

void CTestSink::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSegments.push_back({start, stop, rate});
}

HRESULT CTestSink::EndOfStream()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        ++mEndOfStream;
        mChanged.notify_all();
    }
    return CBaseRenderer::EndOfStream();
}

HRESULT CTestSink::BeginFlush()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        ++mBeginFlush;
    }
    return CBaseRenderer::BeginFlush();
}

HRESULT CTestSink::EndFlush()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        ++mEndFlush;
    }
    return CBaseRenderer::EndFlush();
}

std::vector<SReceivedSample> CTestSink::Samples()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSamples;
}

size_t CTestSink::SampleCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSamples.size();
}

int CTestSink::EndOfStreamCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEndOfStream;
}

int CTestSink::BeginFlushCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mBeginFlush;
}

int CTestSink::EndFlushCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEndFlush;
}

std::vector<SSegment> CTestSink::Segments()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSegments;
}

int CTestSink::FirstSampleCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mFirstSamples;
}

void CTestSink::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mSamples.clear();
    mSegments.clear();
    mEndOfStream = mBeginFlush = mEndFlush = mFirstSamples = 0;
}

bool CTestSink::WaitForSamples(size_t count, DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(mLock);
    return mChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return mSamples.size() >= count; });
}

bool CTestSink::WaitForEndOfStream(DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(mLock);
    return mChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return mEndOfStream > 0; });
}
