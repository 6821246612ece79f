#include "dshow/base/Source.h"

#include "dshow/base/WideText.h"
#include "dshow/Events.h"

#include <algorithm>

CSource::CSource(const char* name, LPUNKNOWN outer, CLSID clsid, HRESULT* result)
    : CBaseFilter(name, outer, &m_cStateLock, clsid, result)
{
}

CSource::~CSource()
{
    // A source released while active stops its threads before its pins go.
    if (m_State != State_Stopped)
        CSource::Stop();
    // Each pin takes itself off the list as it goes.
    while (!m_paStreams.empty())
        delete m_paStreams.back();
}

int CSource::GetPinCount()
{
    CAutoLock lock(&m_cStateLock);
    return int(m_paStreams.size());
}

CBasePin* CSource::GetPin(int index)
{
    CAutoLock lock(&m_cStateLock);
    if (index < 0 || index >= int(m_paStreams.size()))
        return nullptr;
    return m_paStreams[size_t(index)];
}

STDMETHODIMP CSource::FindPin(LPCWSTR id, IPin** pin)
{
    if (!pin || !id)
        return E_POINTER;
    *pin = nullptr;
    CAutoLock lock(&m_cStateLock);
    for (CSourceStream* stream : m_paStreams)
    {
        if (dshowbase::WideEqual(stream->Name(), id))
        {
            *pin = stream;
            stream->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT CSource::AddPin(CSourceStream* pin)
{
    CAutoLock lock(&m_cStateLock);
    m_paStreams.push_back(pin);
    IncrementPinVersion();
    return S_OK;
}

HRESULT CSource::RemovePin(CSourceStream* pin)
{
    CAutoLock lock(&m_cStateLock);
    auto it = std::find(m_paStreams.begin(), m_paStreams.end(), pin);
    if (it == m_paStreams.end())
        return S_FALSE;
    m_paStreams.erase(it);
    IncrementPinVersion();
    return S_OK;
}

int CSource::FindPinNumber(IPin* pin)
{
    CAutoLock lock(&m_cStateLock);
    for (size_t i = 0; i < m_paStreams.size(); ++i)
        if (static_cast<IPin*>(m_paStreams[i]) == pin)
            return int(i);
    return -1;
}

CSourceStream::CSourceStream(const char* objectName, HRESULT* result, CSource* filter, LPCWSTR pinName)
    : CAMThread(result), CBaseOutputPin(objectName, filter, &filter->m_cStateLock, result, pinName),
      m_pFilter(filter)
{
    if (result && FAILED(*result))
        return;
    HRESULT hr = m_pFilter->AddPin(this);
    if (result)
        *result = hr;
}

CSourceStream::~CSourceStream()
{
    m_pFilter->RemovePin(this);
}

HRESULT CSourceStream::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return GetMediaType(type);
}

HRESULT CSourceStream::GetMediaType(CMediaType*)
{
    return E_UNEXPECTED;
}

HRESULT CSourceStream::CheckMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pFilter->pStateLock());
    for (int position = 0;; ++position)
    {
        CMediaType offered;
        if (GetMediaType(position, &offered) != S_OK)
            return E_INVALIDARG;
        if (offered == *type)
            return S_OK;
    }
}

STDMETHODIMP CSourceStream::QueryId(LPWSTR* id)
{
    return CBaseOutputPin::QueryId(id);
}

HRESULT CSourceStream::Active()
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (m_pFilter->IsActive())
        return S_FALSE;
    if (!IsConnected())
        return NOERROR;
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    if (!Create())
        return E_FAIL;
    hr = Init();
    if (FAILED(hr))
    {
        Close(); // the thread ended after refusing to start
        return hr;
    }
    return Pause();
}

HRESULT CSourceStream::Inactive()
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (!IsConnected())
        return NOERROR;
    // The decommit wakes the thread if it waits for a buffer; then it takes the commands.
    HRESULT hr = CBaseOutputPin::Inactive();
    if (FAILED(hr))
        return hr;
    if (ThreadExists())
    {
        Stop();
        Exit();
        Close();
    }
    return NOERROR;
}

BOOL CSourceStream::CheckRequest(Command* command)
{
    DWORD value;
    if (!CAMThread::CheckRequest(&value))
        return FALSE;
    if (command)
        *command = Command(value);
    return TRUE;
}

DWORD CSourceStream::ThreadProc()
{
    Command command;
    do
    {
        command = GetRequest();
        if (command != CMD_INIT)
            Reply(DWORD(E_UNEXPECTED));
    } while (command != CMD_INIT);

    mExitRequested = false;
    HRESULT hr = OnThreadCreate();
    if (FAILED(hr))
    {
        OnThreadDestroy();
        Reply(DWORD(hr));
        return 1;
    }
    Reply(NOERROR);

    do
    {
        command = GetRequest();
        switch (command)
        {
            case CMD_EXIT:
                Reply(NOERROR);
                break;
            case CMD_RUN:
            case CMD_PAUSE:
                Reply(NOERROR);
                DoBufferProcessingLoop();
                if (mExitRequested)
                    command = CMD_EXIT;
                break;
            case CMD_STOP:
                Reply(NOERROR);
                break;
            default:
                Reply(DWORD(E_NOTIMPL));
                break;
        }
    } while (command != CMD_EXIT);

    OnThreadDestroy();
    return 0;
}

HRESULT CSourceStream::DoBufferProcessingLoop()
{
    OnThreadStartPlay();
    Command command;
    do
    {
        while (!CheckRequest(&command))
        {
            IMediaSample* sample = nullptr;
            HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
            if (FAILED(hr))
            {
                // Decommitted: the filter is stopping; wait for the command.
                if (hr == VFW_E_NOT_COMMITTED)
                    return S_OK;
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                DeliverEndOfStream();
                return hr;
            }
            hr = FillBuffer(sample);
            if (hr == S_OK)
            {
                hr = Deliver(sample);
                sample->Release();
                // Refused downstream (stopped or flushing): stop pushing until told again.
                if (hr != S_OK)
                    return S_OK;
            }
            else if (hr == S_FALSE)
            {
                sample->Release();
                DeliverEndOfStream();
                return S_OK;
            }
            else
            {
                sample->Release();
                // The error is reported before the end of the stream, so nobody takes it for completion.
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                DeliverEndOfStream();
                return hr;
            }
        }
        // A command came: every one is answered here; run and pause keep the stream going.
        if (command == CMD_EXIT)
        {
            mExitRequested = true;
            Reply(NOERROR);
            return S_FALSE;
        }
        Reply(command == CMD_RUN || command == CMD_PAUSE || command == CMD_STOP ? NOERROR
                                                                                : DWORD(E_UNEXPECTED));
    } while (command != CMD_STOP);
    return S_FALSE;
}
