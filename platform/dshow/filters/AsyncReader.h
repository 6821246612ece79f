#pragma once

// The async file source (CLSID_AsyncReader, "File Source (Async.)"): the source AddSourceFilter adds for
// a file. IFileSourceFilter opens the file; its one output pin "Output" offers MEDIATYPE_Stream with the
// subtype the file's first bytes say and is read by the splitter downstream through IAsyncReader, by
// position, synchronously or through queued requests that a worker thread of the pin's own serves.
// Internal to the dshow library.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/filters/MediaFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class CAsyncReader;

class CAsyncOutputPin : public CBasePin, public IAsyncReader
{
public:
    CAsyncOutputPin(CAsyncReader* filter, CCritSec* lock, HRESULT* result);
    ~CAsyncOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;

    // IAsyncReader's flush (an output pin receives no IPin flush): queued requests come back at once,
    // failed with VFW_E_WRONG_STATE, and new ones are refused until it ends.
    STDMETHODIMP BeginFlush() override { return FlushRequests(true); }
    STDMETHODIMP EndFlush() override { return FlushRequests(false); }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

    // IAsyncReader. Sample times of a request are byte positions times UNITS, as the interface has them.
    STDMETHODIMP RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                                  IMemAllocator** actual) override;
    STDMETHODIMP Request(IMediaSample* sample, DWORD_PTR user) override;
    STDMETHODIMP WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* sample) override;
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;

private:
    HRESULT FlushRequests(bool begin);

    struct SRequest
    {
        IMediaSample* sample; // referenced while queued
        DWORD_PTR user;
        HRESULT result;
    };

    HRESULT ReadSample(IMediaSample* sample);
    void Worker();

    CAsyncReader* mReader;
    std::mutex mRequestLock;
    std::condition_variable mRequestsChanged;
    std::deque<SRequest> mPending;
    std::deque<SRequest> mDone;
    bool mFlushing = false;
    bool mQuit = false;
    std::thread mWorker;
};

class CAsyncReader : public CBaseFilter, public IFileSourceFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CAsyncReader() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    // IFileSourceFilter. A second Load is refused; the type, when given, replaces the subtype found.
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;

    CMediaFile& File() { return mFile; }
    const CMediaType& StreamType() const { return mStreamType; }

private:
    CAsyncReader(LPUNKNOWN outer, HRESULT* result);

    CCritSec mLock;
    CMediaFile mFile;
    std::u16string mFileName;
    CMediaType mStreamType;
    CAsyncOutputPin* mPin = nullptr;
};
