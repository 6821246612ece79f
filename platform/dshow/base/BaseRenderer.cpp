#include "dshow/base/BaseRenderer.h"

#include "dshow/base/WideText.h"
#include "dshow/Events.h"

#include <new>

CRendererInputPin::CRendererInputPin(CBaseRenderer* renderer, HRESULT* result, LPCWSTR name)
    : CBaseInputPin("renderer input pin", renderer, &renderer->m_InterfaceLock, result, name),
      m_pRenderer(renderer)
{
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    return m_pRenderer->Receive(sample);
}

STDMETHODIMP CRendererInputPin::EndOfStream()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pRenderer->EndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    CBaseInputPin::BeginFlush();
    return m_pRenderer->BeginFlush();
}

STDMETHODIMP CRendererInputPin::EndFlush()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    HRESULT hr = m_pRenderer->EndFlush();
    if (SUCCEEDED(hr))
        hr = CBaseInputPin::EndFlush();
    return hr;
}

STDMETHODIMP CRendererInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBasePin::NewSegment(start, stop, rate);
    if (m_pRenderer->m_pPosition)
        m_pRenderer->m_pPosition->SetSegmentStart(start);
    m_pRenderer->OnNewSegment(start, stop, rate);
    return S_OK;
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* type)
{
    return m_pRenderer->CheckMediaType(type);
}

HRESULT CRendererInputPin::SetMediaType(const CMediaType* type)
{
    HRESULT hr = CBaseInputPin::SetMediaType(type);
    if (FAILED(hr))
        return hr;
    return m_pRenderer->SetMediaType(type);
}

HRESULT CRendererInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = m_pRenderer->CompleteConnect(receivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(receivePin);
}

HRESULT CRendererInputPin::BreakConnect()
{
    HRESULT hr = m_pRenderer->BreakConnect();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::BreakConnect();
}

HRESULT CRendererInputPin::Active()
{
    return CBaseInputPin::Active();
}

HRESULT CRendererInputPin::Inactive()
{
    return CBaseInputPin::Inactive();
}

CBaseRenderer::CBaseRenderer(REFCLSID clsid, const char* name, LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter(name, outer, &m_InterfaceLock, clsid, result)
{
    m_evComplete.Set();
}

CBaseRenderer::~CBaseRenderer()
{
    delete m_pPosition;
    delete m_pInputPin;
}

STDMETHODIMP CBaseRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)
    {
        CBasePin* pin = GetPin(0);
        if (!pin)
            return E_OUTOFMEMORY;
        return m_pPosition->NonDelegatingQueryInterface(iid, object);
    }
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int CBaseRenderer::GetPinCount()
{
    return GetPin(0) ? 1 : 0;
}

CBasePin* CBaseRenderer::GetPin(int index)
{
    CAutoLock lock(&m_InterfaceLock);
    if (!m_pInputPin)
    {
        HRESULT hr = S_OK;
        m_pInputPin = new (std::nothrow) CRendererInputPin(this, &hr, u"In");
        if (m_pInputPin)
            m_pPosition =
                new (std::nothrow) CRendererPosPassThru("renderer seeking", GetOwner(), &hr, m_pInputPin);
        if (!m_pInputPin || !m_pPosition || FAILED(hr))
        {
            delete m_pPosition;
            m_pPosition = nullptr;
            delete m_pInputPin;
            m_pInputPin = nullptr;
            return nullptr;
        }
    }
    return index == 0 ? m_pInputPin : nullptr;
}

STDMETHODIMP CBaseRenderer::FindPin(LPCWSTR id, IPin** pin)
{
    if (!pin || !id)
        return E_POINTER;
    if (dshowbase::WideEqual(id, u"In"))
    {
        CBasePin* found = GetPin(0);
        *pin = found;
        if (!found)
            return VFW_E_NOT_FOUND;
        found->AddRef();
        return S_OK;
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

void CBaseRenderer::CancelNotification()
{
    if (m_dwAdvise && m_pClock)
        m_pClock->Unadvise(m_dwAdvise);
    m_dwAdvise = 0;
    m_RenderEvent.Reset();
}

void CBaseRenderer::AbortReceive(std::unique_lock<CCritSec>& rendererLock)
{
    m_bAbort = true;
    CancelNotification();
    SignalThread();
    m_ReceiveLeft.wait(rendererLock, [this] { return !m_bInReceive; });
}

STDMETHODIMP CBaseRenderer::Stop()
{
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped)
        return NOERROR;
    {
        std::unique_lock<CCritSec> renderer(m_RendererLock);
        CBaseFilter::Stop();
        AbortReceive(renderer);
        m_bEOS = FALSE;
        m_bEOSDelivered = false;
        Ready();
    }
    if (m_bStreaming)
    {
        m_bStreaming = FALSE;
        OnStopStreaming();
    }
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    return NOERROR;
}

STDMETHODIMP CBaseRenderer::Pause()
{
    CAutoLock lock(&m_InterfaceLock);
    bool connected = m_pInputPin && m_pInputPin->IsConnected();
    if (m_State == State_Stopped)
    {
        {
            CAutoLock renderer(&m_RendererLock);
            m_bAbort = false;
            m_bEOS = FALSE;
            m_bEOSDelivered = false;
        }
        if (connected)
            NotReady();
        else
            Ready();
        if (!m_bStreaming)
        {
            m_bStreaming = TRUE;
            OnStartStreaming();
        }
    }
    if (m_State != State_Paused)
    {
        CAutoLock renderer(&m_RendererLock);
        HRESULT hr = CBaseFilter::Pause();
        if (FAILED(hr))
            return hr;
        CancelNotification();
        SignalThread();
    }
    if (!connected)
        return S_OK;
    return CheckReady() ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME start)
{
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped)
    {
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    CAutoLock renderer(&m_RendererLock);
    HRESULT hr = CBaseFilter::Run(start);
    if (FAILED(hr))
        return hr;
    Ready();
    // An end of stream that came while paused is reported now, unless a sample is still to be shown.
    if (m_bEOS && !m_pMediaSample)
        SendEndOfStream();
    SignalThread();
    return NOERROR;
}

STDMETHODIMP CBaseRenderer::GetState(DWORD milliseconds, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    if (m_State == State_Paused && !m_evComplete.Wait(milliseconds))
    {
        *state = m_State;
        return VFW_S_STATE_INTERMEDIATE;
    }
    *state = m_State;
    return S_OK;
}

STDMETHODIMP CBaseRenderer::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(&m_InterfaceLock);
    CAutoLock renderer(&m_RendererLock);
    CancelNotification();
    return CBaseFilter::SetSyncSource(clock);
}

HRESULT CBaseRenderer::SetMediaType(const CMediaType*)
{
    return NOERROR;
}

HRESULT CBaseRenderer::CompleteConnect(IPin*)
{
    return NOERROR;
}

HRESULT CBaseRenderer::BreakConnect()
{
    return NOERROR;
}

void CBaseRenderer::OnReceiveFirstSample(IMediaSample*) {}

HRESULT CBaseRenderer::OnStartStreaming()
{
    return NOERROR;
}

HRESULT CBaseRenderer::OnStopStreaming()
{
    return NOERROR;
}

void CBaseRenderer::OnRenderStart(IMediaSample*) {}

void CBaseRenderer::OnNewSegment(REFERENCE_TIME, REFERENCE_TIME, double) {}

void CBaseRenderer::OnRenderEnd(IMediaSample*) {}

HRESULT CBaseRenderer::GetSampleTimes(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    HRESULT hr = sample->GetTime(start, stop);
    return FAILED(hr) ? hr : S_OK;
}

BOOL CBaseRenderer::HaveCurrentSample()
{
    CAutoLock renderer(&m_RendererLock);
    return m_pMediaSample != nullptr;
}

HRESULT CBaseRenderer::SendEndOfStream()
{
    if (m_bEOSDelivered || m_State != State_Running)
        return NOERROR;
    m_bEOSDelivered = true;
    return NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT CBaseRenderer::Receive(IMediaSample* sample)
{
    REFERENCE_TIME start = 0, stop = 0;
    bool timed;
    {
        CAutoLock renderer(&m_RendererLock);
        if (m_bAbort || m_State == State_Stopped)
            return VFW_E_WRONG_STATE;
        if (m_bEOS)
            return VFW_E_SAMPLE_REJECTED_EOS;
        if (m_pMediaSample)
            return E_UNEXPECTED;
        m_pMediaSample = sample;
        sample->AddRef();
        m_bInReceive = true;
        timed = SUCCEEDED(GetSampleTimes(sample, &start, &stop));
    }

    // Wait for the sample's time: paused holds it, running schedules it on the clock.
    bool firstSeen = false;
    bool render = false;
    for (;;)
    {
        {
            CAutoLock renderer(&m_RendererLock);
            if (m_bAbort)
                break;
            if (m_State == State_Paused && !firstSeen)
            {
                firstSeen = true;
                OnReceiveFirstSample(sample);
                Ready();
            }
            if (m_State == State_Running)
            {
                if (!m_pClock || !timed)
                {
                    render = true;
                    break;
                }
                if (!m_dwAdvise)
                {
                    m_RenderEvent.Reset();
                    HRESULT hr = m_pClock->AdviseTime(
                        m_tStart, start, reinterpret_cast<HEVENT>(HANDLE(m_RenderEvent)), &m_dwAdvise);
                    if (FAILED(hr))
                    {
                        // A time the clock cannot schedule (before the start): present it now.
                        m_dwAdvise = 0;
                        render = true;
                        break;
                    }
                }
            }
        }
        HANDLE events[2] = {m_RenderEvent, m_ThreadSignal};
        DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0)
        {
            CAutoLock renderer(&m_RendererLock);
            if (m_dwAdvise && m_State == State_Running && !m_bAbort)
            {
                m_dwAdvise = 0;
                render = true;
                break;
            }
        }
    }

    HRESULT hr = NOERROR;
    if (render)
    {
        if (m_pPosition && timed)
            m_pPosition->RegisterMediaTime(start, stop);
        OnRenderStart(sample);
        hr = DoRenderSample(sample);
        OnRenderEnd(sample);
    }

    CAutoLock renderer(&m_RendererLock);
    m_pMediaSample = nullptr;
    m_bInReceive = false;
    m_ReceiveLeft.notify_all();
    sample->Release();
    // An end of stream that waited behind this sample goes out now.
    if (m_bEOS && m_State == State_Running)
        SendEndOfStream();
    return hr;
}

HRESULT CBaseRenderer::EndOfStream()
{
    CAutoLock renderer(&m_RendererLock);
    if (m_State == State_Stopped || m_bAbort)
        return NOERROR;
    m_bEOS = TRUE;
    if (m_pPosition)
        m_pPosition->EOS();
    Ready();
    if (!m_pMediaSample)
        SendEndOfStream();
    return NOERROR;
}

HRESULT CBaseRenderer::BeginFlush()
{
    std::unique_lock<CCritSec> renderer(m_RendererLock);
    AbortReceive(renderer);
    m_bEOS = FALSE;
    if (m_State == State_Paused)
        NotReady();
    return NOERROR;
}

HRESULT CBaseRenderer::EndFlush()
{
    CAutoLock renderer(&m_RendererLock);
    m_bAbort = false;
    m_bEOS = FALSE;
    m_bEOSDelivered = false;
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    return NOERROR;
}
