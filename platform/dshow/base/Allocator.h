#pragma once

// Samples and allocators. An allocator hands out its samples with GetBuffer, blocking while all are in
// use; a sample goes back to its allocator when its last reference is released. Decommit makes GetBuffer
// fail with VFW_E_NOT_COMMITTED (waking a thread blocked in it) and frees the buffers once every sample
// is back. Each sample out holds a reference to its allocator, so an allocator lives as long as its samples.

#include "dshow/base/CritSec.h"
#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

#include <condition_variable>
#include <vector>

class CBaseAllocator;

class CMediaSample : public IMediaSample2
{
public:
    CMediaSample(const char* name, CBaseAllocator* allocator, HRESULT* result, BYTE* buffer = nullptr,
                 LONG length = 0);
    virtual ~CMediaSample();
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // The last release hands the sample back to its allocator.
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT SetPointer(BYTE* buffer, LONG length);

    STDMETHODIMP GetPointer(BYTE** buffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    // VFW_E_SAMPLE_TIME_NOT_SET without a time; VFW_S_NO_STOP_TIME (stop = start + 1) with a start only.
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL syncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL preroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG length) override;
    // S_FALSE and null when the type did not change; otherwise a copy the caller deletes.
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* stop) override;
    STDMETHODIMP GetProperties(DWORD size, BYTE* properties) override;
    STDMETHODIMP SetProperties(DWORD size, const BYTE* properties) override;

protected:
    friend class CBaseAllocator;

    // The flags share the AM_SAMPLE_* values; media-time validity is ours.
    enum : DWORD
    {
        Sample_SyncPoint = AM_SAMPLE_SPLICEPOINT,
        Sample_Preroll = AM_SAMPLE_PREROLL,
        Sample_Discontinuity = AM_SAMPLE_DATADISCONTINUITY,
        Sample_TypeChanged = AM_SAMPLE_TYPECHANGED,
        Sample_TimeValid = AM_SAMPLE_TIMEVALID,
        Sample_MediaTimeValid = 0x20,
        Sample_TimeDiscontinuity = AM_SAMPLE_TIMEDISCONTINUITY,
        Sample_StopValid = AM_SAMPLE_STOPVALID,
        Sample_ValidFlags = 0x1FF,
    };

    DWORD m_dwFlags = 0;
    DWORD m_dwTypeSpecificFlags = 0;
    BYTE* m_pBuffer;
    LONG m_lActual = 0;
    LONG m_cbBuffer;
    CBaseAllocator* m_pAllocator;
    REFERENCE_TIME m_Start = 0;
    REFERENCE_TIME m_End = 0;
    LONGLONG m_MediaStart = 0;
    LONGLONG m_MediaEnd = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;
    DWORD m_dwStreamId = AM_STREAM_MEDIA;
    std::atomic<LONG> m_cRef{0};
};

class CBaseAllocator : public CUnknown, public IMemAllocator
{
public:
    CBaseAllocator(const char* name, LPUNKNOWN outer, HRESULT* result, BOOL event = TRUE,
                   BOOL enableReleaseCallback = FALSE);
    ~CBaseAllocator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // VFW_E_ALREADY_COMMITTED while committed, VFW_E_BUFFERS_OUTSTANDING while samples are out,
    // VFW_E_BADALIGN for an alignment that is not a power of two.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override;
    // VFW_E_SIZENOTSET before SetProperties.
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    // Blocks while every sample is out (VFW_E_TIMEOUT with AM_GBF_NOWAIT); VFW_E_NOT_COMMITTED when not
    // committed or decommitted meanwhile.
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                           DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

    BOOL IsCommitted() const { return m_bCommitted; }

protected:
    // Makes m_lCount samples of m_lSize bytes into m_lFree; called by Commit with the lock held.
    virtual HRESULT Alloc();
    // Frees every sample and the memory; called with the lock held once all samples are back.
    virtual void Free() = 0;

    CCritSec m_Lock;
    std::condition_variable_any m_FreeChanged;
    std::vector<CMediaSample*> m_lFree;
    LONG m_lAllocated = 0;
    LONG m_lCount = 0;
    LONG m_lSize = 0;
    LONG m_lAlignment = 0;
    LONG m_lPrefix = 0;
    BOOL m_bChanged = FALSE;
    BOOL m_bCommitted = FALSE;
    BOOL m_bDecommitInProgress = FALSE;
};

// Samples in one block of memory of its own, aligned and prefixed as asked.
class CMemAllocator : public CBaseAllocator
{
public:
    CMemAllocator(const char* name, LPUNKNOWN outer, HRESULT* result);
    ~CMemAllocator() override;

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;

protected:
    HRESULT Alloc() override;
    void Free() override;
    void ReallyFree();

    BYTE* m_pBuffer = nullptr;
};
