#include "filters/timingfilters/DoubleBufferFilter.h"

#include "filters/timingfilters/timingfilters.h"

#include <new>

CSampleDataBuffer::~CSampleDataBuffer()
{
    CSampleDataBuffer::ReleaseData();
}

bool CSampleDataBuffer::SetData(const unsigned char* data, ULONG len)
{
    // The base marks the slot busy; it keeps no bytes.
    if (!data || len != sizeof(IMediaSample*) || !CDataBuffer::SetData(nullptr, 0))
        return false;
    mSample = reinterpret_cast<IMediaSample*>(const_cast<unsigned char*>(data));
    mSample->AddRef();
    return true;
}

unsigned char* CSampleDataBuffer::GetBuffer()
{
    return reinterpret_cast<unsigned char*>(mSample);
}

ULONG CSampleDataBuffer::GetBufferSize()
{
    return mSample ? ULONG(mSample->GetSize()) : 0;
}

void CSampleDataBuffer::ReleaseData()
{
    if (mSample)
    {
        mSample->Release();
        mSample = nullptr;
    }
    CDataBuffer::ReleaseData();
}

CSampleBufferController::~CSampleBufferController()
{
    // The worker calls this class's WriteBufferInThread: it ends while this class still stands.
    Close();
}

bool CSampleBufferController::Create()
{
    return CreateBuffers<CSampleDataBuffer>();
}

void CSampleBufferController::WriteBufferInThread(CDataBuffer* buffer)
{
    IMediaSample* sample = buffer ? static_cast<CSampleDataBuffer*>(buffer)->GetSample() : nullptr;
    if (!sample || !mOutputPin || mFlushing || mResult != S_OK)
        return;
    const HRESULT hr = mOutputPin->Deliver(sample);
    if (hr != S_OK)
        mResult = hr;
}

void CSampleBufferController::Discard()
{
    COtSingleLock lock(mSection);
    mCurrent = nullptr;
    if (mFirst)
        mFirst->ReleaseData();
    if (mSecond)
        mSecond->ReleaseData();
}

CUnknown* CALLBACK CDoubleBufferFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CDoubleBufferFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CDoubleBufferFilter::CDoubleBufferFilter(LPUNKNOWN outer, HRESULT* result)
    : CAcceptAllInPlaceFilter(nullptr, outer, CLSID_DoubleBufferFilter, result)
{
    mController.Create();
}

CDoubleBufferFilter::~CDoubleBufferFilter()
{
    mController.Close();
    mController.Discard();
}

HRESULT CDoubleBufferFilter::StartStreaming()
{
    mController.SetOutputPin(m_pOutput);
    mController.ClearResult();
    mController.SetFlushing(false);
    return mController.Open() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDoubleBufferFilter::StopStreaming()
{
    mController.Discard();
    mController.Close();
    return S_OK;
}

HRESULT CDoubleBufferFilter::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    HRESULT hr = mController.GetResult();
    if (hr != S_OK)
        return hr;
    if (!mController.IsOpen() && !mController.Open())
        return E_OUTOFMEMORY;
    // The slot takes the sample itself: its pointer is the data.
    if (!mController.WriteData(reinterpret_cast<const unsigned char*>(sample), sizeof(sample)))
        return E_UNEXPECTED;
    return mController.GetResult();
}

HRESULT CDoubleBufferFilter::EndOfStream()
{
    mController.Close();
    return CAcceptAllInPlaceFilter::EndOfStream();
}

HRESULT CDoubleBufferFilter::BeginFlush()
{
    mController.SetFlushing(true);
    HRESULT hr = CAcceptAllInPlaceFilter::BeginFlush();
    mController.Discard();
    return hr;
}

HRESULT CDoubleBufferFilter::EndFlush()
{
    mController.Discard();
    mController.ClearResult();
    mController.SetFlushing(false);
    return CAcceptAllInPlaceFilter::EndFlush();
}
