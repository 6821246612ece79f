#include "dshow/filters/AsyncReader.h"

#include "com/ClassRegistry.h"
#include "com/TaskMemory.h"
#include "dshow/base/WideText.h"

#include <new>

CAsyncOutputPin::CAsyncOutputPin(CAsyncReader* filter, CCritSec* lock, HRESULT* result)
    : CBasePin("async output pin", filter, lock, result, u"Output", PINDIR_OUTPUT), mReader(filter)
{
}

CAsyncOutputPin::~CAsyncOutputPin()
{
    {
        std::lock_guard<std::mutex> guard(mRequestLock);
        mQuit = true;
        for (SRequest& request : mPending)
            request.sample->Release();
        for (SRequest& request : mDone)
            request.sample->Release();
        mPending.clear();
        mDone.clear();
    }
    mRequestsChanged.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

STDMETHODIMP CAsyncOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IAsyncReader)
        return GetInterface(static_cast<IAsyncReader*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CAsyncOutputPin::CheckMediaType(const CMediaType* type)
{
    const CMediaType& ours = mReader->StreamType();
    if (*type->Type() != MEDIATYPE_Stream)
        return S_FALSE;
    return *type->Subtype() == GUID_NULL || *type->Subtype() == *ours.Subtype() ? S_OK : S_FALSE;
}

HRESULT CAsyncOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!mReader->File().IsOpen())
        return E_UNEXPECTED;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = mReader->StreamType();
    return S_OK;
}

STDMETHODIMP CAsyncOutputPin::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                                               IMemAllocator** actual)
{
    if (!properties || !actual)
        return E_POINTER;
    *actual = nullptr;
    ALLOCATOR_PROPERTIES request = *properties;
    if (request.cbAlign <= 0)
        request.cbAlign = 1;
    ALLOCATOR_PROPERTIES got;
    if (preferred && SUCCEEDED(preferred->SetProperties(&request, &got)))
    {
        preferred->AddRef();
        *actual = preferred;
        return S_OK;
    }
    IMemAllocator* allocator = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                  reinterpret_cast<void**>(&allocator));
    if (FAILED(hr))
        return hr;
    hr = allocator->SetProperties(&request, &got);
    if (FAILED(hr))
    {
        allocator->Release();
        return hr;
    }
    *actual = allocator;
    return S_OK;
}

HRESULT CAsyncOutputPin::ReadSample(IMediaSample* sample)
{
    REFERENCE_TIME start, stop;
    if (FAILED(sample->GetTime(&start, &stop)) || start < 0 || stop < start)
        return E_INVALIDARG;
    const LONGLONG position = start / UNITS;
    const LONGLONG length = stop / UNITS - position;
    if (length > sample->GetSize())
        return E_INVALIDARG;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONG got = mReader->File().Read(position, LONG(length), buffer);
    if (got < 0)
        return E_FAIL;
    sample->SetActualDataLength(got);
    return got == length ? S_OK : S_FALSE;
}

STDMETHODIMP CAsyncOutputPin::Request(IMediaSample* sample, DWORD_PTR user)
{
    if (!sample)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(mRequestLock);
    if (mFlushing || mQuit)
        return VFW_E_WRONG_STATE;
    if (!mWorker.joinable())
        mWorker = std::thread([this] { Worker(); });
    sample->AddRef();
    mPending.push_back({sample, user, S_OK});
    mRequestsChanged.notify_all();
    return S_OK;
}

void CAsyncOutputPin::Worker()
{
    std::unique_lock<std::mutex> lock(mRequestLock);
    for (;;)
    {
        mRequestsChanged.wait(lock, [this] { return mQuit || !mPending.empty(); });
        if (mQuit)
            return;
        SRequest request = mPending.front();
        mPending.pop_front();
        lock.unlock();
        request.result = ReadSample(request.sample);
        lock.lock();
        mDone.push_back(request);
        mRequestsChanged.notify_all();
    }
}

STDMETHODIMP CAsyncOutputPin::WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user)
{
    if (!sample || !user)
        return E_POINTER;
    *sample = nullptr;
    *user = 0;
    std::unique_lock<std::mutex> lock(mRequestLock);
    auto ready = [this] { return !mDone.empty() || (mFlushing && mPending.empty()) || mQuit; };
    if (timeout == INFINITE)
        mRequestsChanged.wait(lock, ready);
    else if (!mRequestsChanged.wait_for(lock, std::chrono::milliseconds(timeout), ready))
        return VFW_E_TIMEOUT;
    if (mDone.empty())
        return VFW_E_WRONG_STATE;
    SRequest request = mDone.front();
    mDone.pop_front();
    // The caller takes over the queue's reference.
    *sample = request.sample;
    *user = request.user;
    return request.result;
}

STDMETHODIMP CAsyncOutputPin::SyncReadAligned(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    return ReadSample(sample);
}

STDMETHODIMP CAsyncOutputPin::SyncRead(LONGLONG position, LONG length, BYTE* buffer)
{
    if (!buffer && length > 0)
        return E_POINTER;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    const LONG got = mReader->File().Read(position, length, buffer);
    if (got < 0)
        return E_FAIL;
    return got == length ? S_OK : S_FALSE;
}

STDMETHODIMP CAsyncOutputPin::Length(LONGLONG* total, LONGLONG* available)
{
    if (!total || !available)
        return E_POINTER;
    *total = *available = mReader->File().Size();
    return S_OK;
}

HRESULT CAsyncOutputPin::FlushRequests(bool begin)
{
    std::lock_guard<std::mutex> guard(mRequestLock);
    mFlushing = begin;
    if (begin)
    {
        for (SRequest& request : mPending)
        {
            request.result = VFW_E_WRONG_STATE;
            mDone.push_back(request);
        }
        mPending.clear();
    }
    mRequestsChanged.notify_all();
    return S_OK;
}

CUnknown* CALLBACK CAsyncReader::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* reader = new (std::nothrow) CAsyncReader(outer, result);
    if (!reader && result)
        *result = E_OUTOFMEMORY;
    return reader;
}

CAsyncReader::CAsyncReader(LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("async file source", outer, &mLock, CLSID_AsyncReader, result)
{
}

CAsyncReader::~CAsyncReader()
{
    delete mPin;
}

STDMETHODIMP CAsyncReader::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int CAsyncReader::GetPinCount()
{
    CAutoLock lock(&mLock);
    return mFile.IsOpen() ? 1 : 0;
}

CBasePin* CAsyncReader::GetPin(int index)
{
    CAutoLock lock(&mLock);
    return index == 0 && mFile.IsOpen() ? mPin : nullptr;
}

STDMETHODIMP CAsyncReader::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(&mLock);
    if (mFile.IsOpen())
        return E_UNEXPECTED;
    HRESULT hr = mFile.Open(dshowbase::Narrow(fileName).c_str());
    if (FAILED(hr))
        return hr;
    if (!mPin)
    {
        HRESULT pinResult = S_OK;
        mPin = new (std::nothrow) CAsyncOutputPin(this, &mLock, &pinResult);
        if (!mPin || FAILED(pinResult))
        {
            delete mPin;
            mPin = nullptr;
            mFile.Close();
            return E_OUTOFMEMORY;
        }
    }
    mFileName = fileName;
    mStreamType = CMediaType(&MEDIATYPE_Stream);
    if (type)
        mStreamType = *type;
    else
    {
        BYTE head[256];
        const LONG got = mFile.Read(0, LONG(sizeof(head)), head);
        const GUID subtype = SniffStreamSubtype(head, got > 0 ? size_t(got) : 0);
        mStreamType.SetSubtype(&subtype);
    }
    IncrementPinVersion();
    return S_OK;
}

STDMETHODIMP CAsyncReader::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    CAutoLock lock(&mLock);
    return AnswerCurrentFile(mFile, mFileName, mStreamType, fileName, type);
}
