#include "dshow/base/TransformFilter.h"

#include "dshow/base/WideText.h"
#include "dshow/Events.h"

#include <cstring>
#include <new>

CTransformInputPin::CTransformInputPin(const char* objectName, CTransformFilter* filter, HRESULT* result,
                                       LPCWSTR name)
    : CBaseInputPin(objectName, filter, &filter->m_csFilter, result, name), m_pTransformFilter(filter)
{
}

HRESULT CTransformInputPin::CheckConnect(IPin* pin)
{
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CheckConnect(pin);
}

HRESULT CTransformInputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, receivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(receivePin);
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type)
{
    HRESULT hr = m_pTransformFilter->CheckInputType(type);
    if (hr != S_OK)
        return hr;
    CTransformOutputPin* output = m_pTransformFilter->m_pOutput;
    if (output && output->IsConnected())
        return m_pTransformFilter->CheckTransform(type, &output->CurrentMediaType());
    return hr;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type)
{
    HRESULT hr = CBasePin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_INPUT, type);
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* sample)
{
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr == S_OK)
        hr = m_pTransformFilter->Receive(sample);
    return hr;
}

STDMETHODIMP CTransformInputPin::EndOfStream()
{
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CheckStreaming();
    if (hr == S_OK)
        hr = m_pTransformFilter->EndOfStream();
    return hr;
}

STDMETHODIMP CTransformInputPin::BeginFlush()
{
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = CBaseInputPin::BeginFlush();
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush()
{
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_pTransformFilter->EndFlush();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBasePin::NewSegment(start, stop, rate);
    return m_pTransformFilter->NewSegment(start, stop, rate);
}

CTransformOutputPin::CTransformOutputPin(const char* objectName, CTransformFilter* filter, HRESULT* result,
                                         LPCWSTR name)
    : CBaseOutputPin(objectName, filter, &filter->m_csFilter, result, name), m_pTransformFilter(filter)
{
}

CTransformOutputPin::~CTransformOutputPin()
{
    delete m_pPosition;
}

STDMETHODIMP CTransformOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
    {
        {
            CAutoLock lock(m_pLock);
            if (!m_pPosition)
            {
                HRESULT hr = S_OK;
                m_pPosition = new (std::nothrow)
                    CPosPassThru("transform seeking", GetOwner(), &hr, m_pTransformFilter->m_pInput);
                if (!m_pPosition)
                    return E_OUTOFMEMORY;
            }
        }
        return m_pPosition->NonDelegatingQueryInterface(iid, object);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pin)
{
    if (!m_pTransformFilter->m_pInput->IsConnected())
        return E_UNEXPECTED;
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTransformOutputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, receivePin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CompleteConnect(receivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return m_pTransformFilter->DecideBufferSize(allocator, request);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type)
{
    CTransformInputPin* input = m_pTransformFilter->m_pInput;
    if (!input->IsConnected())
        return E_INVALIDARG;
    return m_pTransformFilter->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type)
{
    HRESULT hr = CBasePin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (!m_pTransformFilter->m_pInput->IsConnected())
        return E_UNEXPECTED;
    return m_pTransformFilter->GetMediaType(position, type);
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality quality)
{
    HRESULT hr = m_pTransformFilter->AlterQuality(quality);
    if (hr != S_FALSE)
        return hr;
    IPin* upstream = m_pTransformFilter->m_pInput->GetConnected();
    if (!upstream)
        return VFW_E_NOT_FOUND;
    IQualityControl* control = nullptr;
    if (FAILED(upstream->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&control))))
        return VFW_E_NOT_FOUND;
    hr = control->Notify(m_pTransformFilter, quality);
    control->Release();
    return hr;
}

CTransformFilter::CTransformFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid)
    : CBaseFilter(name, outer, &m_csFilter, clsid)
{
}

CTransformFilter::~CTransformFilter()
{
    delete m_pInput;
    delete m_pOutput;
}

BOOL CTransformFilter::CreatePins()
{
    return CreatePinPair<CTransformInputPin, CTransformOutputPin>(this, u"XForm In", u"XForm Out");
}

int CTransformFilter::GetPinCount()
{
    return 2;
}

CBasePin* CTransformFilter::GetPin(int index)
{
    if (!m_pInput)
    {
        CAutoLock lock(&m_csFilter);
        if (!m_pInput && !CreatePins())
            return nullptr;
    }
    if (index == 0)
        return m_pInput;
    if (index == 1)
        return m_pOutput;
    return nullptr;
}

STDMETHODIMP CTransformFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!pin || !id)
        return E_POINTER;
    if (dshowbase::WideEqual(id, u"In") || dshowbase::WideEqual(id, u"Out"))
    {
        CBasePin* found = GetPin(dshowbase::WideEqual(id, u"In") ? 0 : 1);
        *pin = found;
        if (!found)
            return VFW_E_NOT_FOUND;
        found->AddRef();
        return S_OK;
    }
    return CBaseFilter::FindPin(id, pin);
}

STDMETHODIMP CTransformFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped)
        return NOERROR;
    if (!m_pInput || !m_pInput->IsConnected() || !m_pOutput->IsConnected())
    {
        m_State = State_Stopped;
        m_bEOSDelivered = false;
        return NOERROR;
    }
    // Refuse new samples, let a Receive waiting for an output buffer give up, then wait for the one
    // in progress.
    m_pInput->Inactive();
    m_pOutput->Inactive();
    CAutoLock streaming(&m_csReceive);
    HRESULT hr = StopStreaming();
    if (SUCCEEDED(hr))
    {
        m_State = State_Stopped;
        m_bEOSDelivered = false;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause()
{
    CAutoLock lock(&m_csFilter);
    HRESULT hr = NOERROR;
    if (m_State == State_Paused)
        return NOERROR;
    if (!m_pInput || !m_pInput->IsConnected())
    {
        // Nothing will come: the output's stream ends at once.
        if (m_pOutput && m_pOutput->IsConnected() && !m_bEOSDelivered)
        {
            m_pOutput->DeliverEndOfStream();
            m_bEOSDelivered = true;
        }
        m_State = State_Paused;
    }
    else if (!m_pOutput->IsConnected())
        m_State = State_Paused;
    else
    {
        if (m_State == State_Stopped)
        {
            // The streaming side's flags start afresh with each run, under the lock that guards them.
            CAutoLock streaming(&m_csReceive);
            m_bSampleSkipped = false;
            m_bQualityChanged = false;
            hr = StartStreaming();
        }
        if (SUCCEEDED(hr))
            hr = CBaseFilter::Pause();
    }
    return hr;
}

HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*)
{
    return E_UNEXPECTED;
}

HRESULT CTransformFilter::StartStreaming()
{
    return NOERROR;
}

HRESULT CTransformFilter::StopStreaming()
{
    return NOERROR;
}

HRESULT CTransformFilter::AlterQuality(Quality)
{
    return S_FALSE;
}

HRESULT CTransformFilter::SetMediaType(PIN_DIRECTION, const CMediaType*)
{
    return NOERROR;
}

HRESULT CTransformFilter::CheckConnect(PIN_DIRECTION, IPin*)
{
    return NOERROR;
}

HRESULT CTransformFilter::BreakConnect(PIN_DIRECTION)
{
    return NOERROR;
}

HRESULT CTransformFilter::CompleteConnect(PIN_DIRECTION, IPin*)
{
    return NOERROR;
}

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out)
{
    const AM_SAMPLE2_PROPERTIES* props = m_pInput->SampleProps();
    DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
        flags |= AM_GBF_NOTASYNCPOINT;
    REFERENCE_TIME start = props->tStart, stop = props->tStop;
    bool timed = props->dwSampleFlags & AM_SAMPLE_TIMEVALID;
    bool stopped = props->dwSampleFlags & AM_SAMPLE_STOPVALID;
    HRESULT hr =
        m_pOutput->GetDeliveryBuffer(out, timed ? &start : nullptr, stopped ? &stop : nullptr, flags);
    if (FAILED(hr))
        return hr;

    IMediaSample2* out2 = nullptr;
    if (SUCCEEDED((*out)->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&out2))))
    {
        AM_SAMPLE2_PROPERTIES outProps;
        out2->GetProperties(offsetof(AM_SAMPLE2_PROPERTIES, pbBuffer), reinterpret_cast<BYTE*>(&outProps));
        outProps.dwTypeSpecificFlags = props->dwTypeSpecificFlags;
        outProps.dwSampleFlags = (outProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) |
                                 (props->dwSampleFlags & ~AM_SAMPLE_TYPECHANGED);
        outProps.tStart = props->tStart;
        outProps.tStop = props->tStop;
        outProps.cbData = offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId);
        hr = out2->SetProperties(outProps.cbData, reinterpret_cast<BYTE*>(&outProps));
        out2->Release();
        if (props->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY)
            m_bSampleSkipped = false;
    }
    else
    {
        if (timed)
            (*out)->SetTime(&start, stopped ? &stop : nullptr);
        if (props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT)
            (*out)->SetSyncPoint(TRUE);
        if (props->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY)
        {
            (*out)->SetDiscontinuity(TRUE);
            m_bSampleSkipped = false;
        }
        if (props->dwSampleFlags & AM_SAMPLE_PREROLL)
            (*out)->SetPreroll(TRUE);
    }
    LONGLONG mediaStart, mediaStop;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == NOERROR)
        (*out)->SetMediaTime(&mediaStart, &mediaStop);
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* sample)
{
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(sample);
    IMediaSample* out = nullptr;
    HRESULT hr = InitializeOutputSample(sample, &out);
    if (FAILED(hr))
        return hr;
    hr = Transform(sample, out);
    if (hr == NOERROR)
    {
        hr = m_pOutput->Deliver(out);
        m_bSampleSkipped = false;
    }
    else if (hr == S_FALSE)
    {
        // A dropped sample is no error for the upstream; the graph hears of it once.
        hr = NOERROR;
        m_bSampleSkipped = true;
        if (!m_bQualityChanged)
        {
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
            m_bQualityChanged = true;
        }
    }
    out->Release();
    return hr;
}

HRESULT CTransformFilter::EndOfStream()
{
    HRESULT hr = NOERROR;
    if (m_pOutput)
        hr = m_pOutput->DeliverEndOfStream();
    m_bEOSDelivered = true;
    return hr;
}

HRESULT CTransformFilter::BeginFlush()
{
    return m_pOutput ? m_pOutput->DeliverBeginFlush() : NOERROR;
}

HRESULT CTransformFilter::EndFlush()
{
    return m_pOutput ? m_pOutput->DeliverEndFlush() : NOERROR;
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_pOutput ? m_pOutput->DeliverNewSegment(start, stop, rate) : NOERROR;
}
