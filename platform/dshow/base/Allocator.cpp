#include "dshow/base/Allocator.h"

#include "dshow/base/MediaType.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CMediaSample::CMediaSample(const char*, CBaseAllocator* allocator, HRESULT* result, BYTE* buffer, LONG length)
    : m_pBuffer(buffer), m_cbBuffer(length), m_pAllocator(allocator)
{
    if (length < 0 && result)
        *result = VFW_E_BUFFER_OVERFLOW;
}

CMediaSample::~CMediaSample()
{
    DeleteMediaType(m_pMediaType);
}

STDMETHODIMP CMediaSample::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSample || iid == IID_IMediaSample2 || iid == IID_IUnknown)
        return GetInterface(static_cast<IMediaSample2*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef()
{
    return ULONG(m_cRef.fetch_add(1, std::memory_order_relaxed) + 1);
}

STDMETHODIMP_(ULONG) CMediaSample::Release()
{
    LONG left = m_cRef.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
    {
        // Back to a clean state before the allocator hands the sample out again.
        if (m_dwFlags & Sample_TypeChanged)
            SetMediaType(nullptr);
        m_dwFlags = 0;
        m_dwTypeSpecificFlags = 0;
        m_dwStreamId = AM_STREAM_MEDIA;
        m_pAllocator->ReleaseBuffer(this); // may delete this sample
    }
    return ULONG(left);
}

HRESULT CMediaSample::SetPointer(BYTE* buffer, LONG length)
{
    if (length < 0)
        return VFW_E_BUFFER_OVERFLOW;
    m_pBuffer = buffer;
    m_cbBuffer = length;
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_pBuffer;
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize()
{
    return m_cbBuffer;
}

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    if (!start || !stop)
        return E_POINTER;
    if (!(m_dwFlags & Sample_StopValid))
    {
        if (!(m_dwFlags & Sample_TimeValid))
            return VFW_E_SAMPLE_TIME_NOT_SET;
        *start = m_Start;
        *stop = m_Start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *start = m_Start;
    *stop = m_End;
    return NOERROR;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    if (!start)
    {
        m_dwFlags &= ~(Sample_TimeValid | Sample_StopValid);
        return NOERROR;
    }
    m_Start = *start;
    m_dwFlags |= Sample_TimeValid;
    if (stop)
    {
        m_End = *stop;
        m_dwFlags |= Sample_StopValid;
    }
    else
        m_dwFlags &= ~Sample_StopValid;
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsSyncPoint()
{
    return (m_dwFlags & Sample_SyncPoint) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL syncPoint)
{
    m_dwFlags = syncPoint ? (m_dwFlags | Sample_SyncPoint) : (m_dwFlags & ~Sample_SyncPoint);
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsPreroll()
{
    return (m_dwFlags & Sample_Preroll) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL preroll)
{
    m_dwFlags = preroll ? (m_dwFlags | Sample_Preroll) : (m_dwFlags & ~Sample_Preroll);
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength()
{
    return m_lActual;
}

STDMETHODIMP CMediaSample::SetActualDataLength(LONG length)
{
    if (length < 0 || length > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = length;
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    if (!(m_dwFlags & Sample_TypeChanged) || !m_pMediaType)
        return S_FALSE;
    *type = CreateMediaType(m_pMediaType);
    return *type ? NOERROR : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* type)
{
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
    if (!type)
    {
        m_dwFlags &= ~Sample_TypeChanged;
        return NOERROR;
    }
    m_pMediaType = CreateMediaType(type);
    if (!m_pMediaType)
    {
        m_dwFlags &= ~Sample_TypeChanged;
        return E_OUTOFMEMORY;
    }
    m_dwFlags |= Sample_TypeChanged;
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsDiscontinuity()
{
    return (m_dwFlags & Sample_Discontinuity) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL discontinuity)
{
    m_dwFlags = discontinuity ? (m_dwFlags | Sample_Discontinuity) : (m_dwFlags & ~Sample_Discontinuity);
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop)
{
    if (!start || !stop)
        return E_POINTER;
    if (!(m_dwFlags & Sample_MediaTimeValid))
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_MediaStart;
    *stop = m_MediaEnd;
    return NOERROR;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* stop)
{
    if (!start)
    {
        m_dwFlags &= ~Sample_MediaTimeValid;
        return NOERROR;
    }
    if (!stop)
        return E_POINTER;
    m_MediaStart = *start;
    m_MediaEnd = *stop;
    m_dwFlags |= Sample_MediaTimeValid;
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetProperties(DWORD size, BYTE* properties)
{
    if (!properties)
        return E_POINTER;
    AM_SAMPLE2_PROPERTIES all;
    all.cbData = std::min<DWORD>(size, sizeof(all));
    all.dwTypeSpecificFlags = m_dwTypeSpecificFlags;
    all.dwSampleFlags = m_dwFlags & ~Sample_MediaTimeValid;
    all.lActual = m_lActual;
    all.tStart = m_Start;
    all.tStop = m_End;
    all.dwStreamId = m_dwStreamId;
    all.pMediaType = (m_dwFlags & Sample_TypeChanged) ? m_pMediaType : nullptr;
    all.pbBuffer = m_pBuffer;
    all.cbBuffer = m_cbBuffer;
    std::memcpy(properties, &all, all.cbData);
    return NOERROR;
}

STDMETHODIMP CMediaSample::SetProperties(DWORD size, const BYTE* properties)
{
    if (!properties)
        return E_POINTER;
    // The leading fields that are given replace the sample's; the rest stay as they are.
    AM_SAMPLE2_PROPERTIES given;
    if (size < offsetof(AM_SAMPLE2_PROPERTIES, dwTypeSpecificFlags) || size > sizeof(given))
        return E_INVALIDARG;
    GetProperties(sizeof(given), reinterpret_cast<BYTE*>(&given));
    std::memcpy(&given, properties, size);
    if (given.cbData != size)
        return E_INVALIDARG;
    if (size > offsetof(AM_SAMPLE2_PROPERTIES, pbBuffer) &&
        (given.pbBuffer != m_pBuffer || given.cbBuffer != m_cbBuffer))
        return E_INVALIDARG;
    if (given.lActual < 0 || given.lActual > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    if (!(given.dwSampleFlags & AM_SAMPLE_TYPECHANGED))
        SetMediaType(nullptr);
    else if (given.pMediaType != m_pMediaType)
    {
        HRESULT hr = SetMediaType(given.pMediaType);
        if (FAILED(hr))
            return hr;
    }
    m_dwTypeSpecificFlags = given.dwTypeSpecificFlags;
    m_dwFlags = (given.dwSampleFlags & Sample_ValidFlags & ~(Sample_MediaTimeValid | Sample_TypeChanged)) |
                (m_dwFlags & (Sample_MediaTimeValid | Sample_TypeChanged));
    m_lActual = given.lActual;
    m_Start = given.tStart;
    m_End = given.tStop;
    m_dwStreamId = given.dwStreamId;
    return NOERROR;
}

CBaseAllocator::CBaseAllocator(const char* name, LPUNKNOWN outer, HRESULT* result, BOOL, BOOL)
    : CUnknown(name, outer, result)
{
}

CBaseAllocator::~CBaseAllocator() = default;

STDMETHODIMP CBaseAllocator::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMemAllocator)
        return GetInterface(static_cast<IMemAllocator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    if (m_lAllocated != LONG(m_lFree.size()))
        return VFW_E_BUFFERS_OUTSTANDING;
    if (request->cbAlign <= 0 || (request->cbAlign & (request->cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0)
        return E_INVALIDARG;
    *actual = *request;
    m_lCount = request->cBuffers;
    m_lSize = request->cbBuffer;
    m_lAlignment = request->cbAlign;
    m_lPrefix = request->cbPrefix;
    m_bChanged = TRUE;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    properties->cBuffers = m_lCount;
    properties->cbBuffer = m_lSize;
    properties->cbAlign = m_lAlignment;
    properties->cbPrefix = m_lPrefix;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::Commit()
{
    CAutoLock lock(&m_Lock);
    if (m_bCommitted)
        return NOERROR;
    if (m_lCount <= 0 || m_lSize <= 0)
        return VFW_E_SIZENOTSET;
    // A decommit still waiting for its samples is taken back: they stay valid and serve again.
    if (m_bDecommitInProgress && !m_bChanged)
    {
        m_bDecommitInProgress = FALSE;
        m_bCommitted = TRUE;
        return NOERROR;
    }
    HRESULT hr = Alloc();
    if (FAILED(hr))
        return hr;
    m_bCommitted = TRUE;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::Decommit()
{
    CAutoLock lock(&m_Lock);
    if (!m_bCommitted)
        return NOERROR;
    m_bCommitted = FALSE;
    if (m_lAllocated == LONG(m_lFree.size()))
        Free();
    else
        m_bDecommitInProgress = TRUE;
    m_FreeChanged.notify_all();
    return NOERROR;
}

HRESULT CBaseAllocator::Alloc()
{
    // The derived class makes the samples; a change of properties means the old ones must go first.
    if (m_lAllocated != LONG(m_lFree.size()))
        return VFW_E_BUFFERS_OUTSTANDING;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    CMediaSample* taken = nullptr;
    {
        std::unique_lock<CCritSec> lock(m_Lock);
        for (;;)
        {
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            if (!m_lFree.empty())
            {
                taken = m_lFree.back();
                m_lFree.pop_back();
                break;
            }
            if (flags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            m_FreeChanged.wait(lock);
        }
        taken->m_cRef.store(1, std::memory_order_relaxed);
        taken->m_lActual = taken->m_cbBuffer;
    }
    // The sample holds the allocator until it comes back.
    AddRef();
    *sample = taken;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::ReleaseBuffer(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    {
        CAutoLock lock(&m_Lock);
        m_lFree.push_back(static_cast<CMediaSample*>(sample));
        if (m_bDecommitInProgress && m_lAllocated == LONG(m_lFree.size()))
        {
            m_bDecommitInProgress = FALSE;
            Free();
        }
        m_FreeChanged.notify_one();
    }
    Release();
    return NOERROR;
}

CMemAllocator::CMemAllocator(const char* name, LPUNKNOWN outer, HRESULT* result)
    : CBaseAllocator(name, outer, result)
{
}

CMemAllocator::~CMemAllocator()
{
    Decommit();
    CAutoLock lock(&m_Lock);
    ReallyFree();
}

CUnknown* CALLBACK CMemAllocator::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    CUnknown* allocator = new (std::nothrow) CMemAllocator("memory allocator", outer, result);
    if (!allocator && result)
        *result = E_OUTOFMEMORY;
    return allocator;
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    return CBaseAllocator::SetProperties(request, actual);
}

HRESULT CMemAllocator::Alloc()
{
    HRESULT hr = CBaseAllocator::Alloc();
    if (FAILED(hr))
        return hr;
    if (m_pBuffer && !m_bChanged)
        return NOERROR; // the samples of the last commit serve again
    ReallyFree();

    // Each buffer starts on the alignment once its prefix is skipped.
    LONGLONG stride = LONGLONG(m_lSize) + m_lPrefix;
    if (LONGLONG remainder = stride % m_lAlignment)
        stride += m_lAlignment - remainder;
    LONGLONG total = stride * m_lCount + m_lAlignment;
    if (total > LONGLONG(0x7FFFFFFF))
        return E_OUTOFMEMORY;
    m_pBuffer = static_cast<BYTE*>(std::calloc(size_t(total), 1));
    if (!m_pBuffer)
        return E_OUTOFMEMORY;
    uintptr_t base = reinterpret_cast<uintptr_t>(m_pBuffer) + uintptr_t(m_lPrefix);
    uintptr_t aligned = (base + uintptr_t(m_lAlignment) - 1) & ~(uintptr_t(m_lAlignment) - 1);
    BYTE* next = reinterpret_cast<BYTE*>(aligned);
    for (LONG i = 0; i < m_lCount; ++i, next += stride)
    {
        auto* sample = new (std::nothrow) CMediaSample("memory sample", this, &hr, next, m_lSize);
        if (!sample)
        {
            ReallyFree();
            return E_OUTOFMEMORY;
        }
        m_lFree.push_back(sample);
        ++m_lAllocated;
    }
    m_bChanged = FALSE;
    return NOERROR;
}

void CMemAllocator::Free()
{
    // The memory is kept for the next commit unless the properties change; see ReallyFree.
}

void CMemAllocator::ReallyFree()
{
    for (CMediaSample* sample : m_lFree)
        delete sample;
    m_lFree.clear();
    m_lAllocated = 0;
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
}
