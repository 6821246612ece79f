#include "dshow/base/TransInPlaceFilter.h"

#include <algorithm>
#include <cstring>
#include <new>

CTransInPlaceInputPin::CTransInPlaceInputPin(const char* objectName, CTransInPlaceFilter* filter,
                                             HRESULT* result, LPCWSTR name)
    : CTransformInputPin(objectName, filter, result, name), m_pTIPFilter(filter)
{
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (output && output->IsConnected() && output->ConnectedIMemInputPin())
    {
        HRESULT hr = output->ConnectedIMemInputPin()->GetAllocator(allocator);
        if (SUCCEEDED(hr))
            return hr;
    }
    return CBaseInputPin::GetAllocator(allocator);
}

STDMETHODIMP CTransInPlaceInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    HRESULT hr = CBaseInputPin::NotifyAllocator(allocator, readOnly);
    if (FAILED(hr))
        return hr;
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (!output || !output->IsConnected() || !output->ConnectedIMemInputPin())
        return hr;
    // Hand the upstream's allocator on when the samples may be changed (or are not).
    if (!(readOnly && m_pTIPFilter->ModifiesData()) &&
        SUCCEEDED(output->ConnectedIMemInputPin()->NotifyAllocator(allocator, readOnly)))
        output->SetAllocator(allocator);
    return hr;
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (output && output->IsConnected() && output->ConnectedIMemInputPin())
        return output->ConnectedIMemInputPin()->GetAllocatorRequirements(properties);
    return E_NOTIMPL;
}

HRESULT CTransInPlaceInputPin::CheckMediaType(const CMediaType* type)
{
    HRESULT hr = m_pTIPFilter->CheckInputType(type);
    if (hr != S_OK)
        return hr;
    // The type passes through: the downstream must take it too.
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (output && output->IsConnected())
    {
        IPin* downstream = output->GetConnected();
        return downstream->QueryAccept(type) == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::EnumMediaTypes(IEnumMediaTypes** types)
{
    if (!types)
        return E_POINTER;
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (!output || !output->IsConnected())
    {
        *types = nullptr;
        return VFW_E_NOT_CONNECTED;
    }
    return output->GetConnected()->EnumMediaTypes(types);
}

CTransInPlaceOutputPin::CTransInPlaceOutputPin(const char* objectName, CTransInPlaceFilter* filter,
                                               HRESULT* result, LPCWSTR name)
    : CTransformOutputPin(objectName, filter, result, name), m_pTIPFilter(filter)
{
}

HRESULT CTransInPlaceOutputPin::CheckMediaType(const CMediaType* type)
{
    CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
    if (!input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_pTIPFilter->CheckTransform(&input->CurrentMediaType(), type);
    if (hr != S_OK)
        return hr;
    return *type == input->CurrentMediaType() ? S_OK : S_FALSE;
}

HRESULT CTransInPlaceOutputPin::GetMediaType(int position, CMediaType* type)
{
    CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
    if (!input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = input->CurrentMediaType();
    return S_OK;
}

void CTransInPlaceOutputPin::SetAllocator(IMemAllocator* allocator)
{
    allocator->AddRef();
    if (m_pAllocator)
        m_pAllocator->Release();
    m_pAllocator = allocator;
}

HRESULT CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
    IMemAllocator* upstream = input->PeekAllocator();
    if (upstream && !(input->IsReadOnly() && m_pTIPFilter->ModifiesData()) &&
        SUCCEEDED(pin->NotifyAllocator(upstream, input->IsReadOnly())))
    {
        *allocator = upstream;
        upstream->AddRef();
        return NOERROR;
    }
    return CBaseOutputPin::DecideAllocator(pin, allocator);
}

CTransInPlaceFilter::CTransInPlaceFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid, HRESULT*,
                                         bool modifiesData)
    : CTransformFilter(name, outer, clsid), m_bModifiesData(modifiesData)
{
}

BOOL CTransInPlaceFilter::CreatePins()
{
    return CreatePinPair<CTransInPlaceInputPin, CTransInPlaceOutputPin>(this, u"Input", u"Output");
}

HRESULT CTransInPlaceFilter::CheckTransform(const CMediaType*, const CMediaType*)
{
    return S_OK;
}

HRESULT CTransInPlaceFilter::GetMediaType(int, CMediaType*)
{
    return E_UNEXPECTED;
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // As many and as large buffers as the upstream's allocator has.
    ALLOCATOR_PROPERTIES wanted = {1, 1, 1, 0};
    IMemAllocator* upstream = InputPin()->PeekAllocator();
    if (upstream)
    {
        HRESULT hr = upstream->GetProperties(&wanted);
        if (FAILED(hr))
            return hr;
    }
    wanted.cBuffers = std::max(wanted.cBuffers, request->cBuffers);
    wanted.cbBuffer = std::max(wanted.cbBuffer, request->cbBuffer);
    wanted.cbAlign = std::max<LONG>(std::max(wanted.cbAlign, request->cbAlign), 1);
    wanted.cbPrefix = std::max(wanted.cbPrefix, request->cbPrefix);
    if (wanted.cBuffers <= 0)
        wanted.cBuffers = 1;
    if (wanted.cbBuffer <= 0)
        wanted.cbBuffer = 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    if (actual.cBuffers < wanted.cBuffers || actual.cbBuffer < wanted.cbBuffer)
        return E_FAIL;
    *request = actual;
    return NOERROR;
}

HRESULT CTransInPlaceFilter::CompleteConnect(PIN_DIRECTION, IPin*)
{
    return NOERROR;
}

BOOL CTransInPlaceFilter::UsingDifferentAllocators() const
{
    return InputPin()->PeekAllocator() != OutputPin()->PeekAllocator();
}

IMediaSample* CTransInPlaceFilter::Copy(IMediaSample* source)
{
    IMediaSample* dest = nullptr;
    if (FAILED(InitializeOutputSample(source, &dest)))
        return nullptr;
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    source->GetPointer(&from);
    dest->GetPointer(&to);
    LONG length = source->GetActualDataLength();
    if (length > dest->GetSize())
    {
        dest->Release();
        return nullptr;
    }
    if (length > 0)
        std::memcpy(to, from, size_t(length));
    dest->SetActualDataLength(length);
    AM_MEDIA_TYPE* type = nullptr;
    if (source->GetMediaType(&type) == S_OK && type)
    {
        dest->SetMediaType(type);
        DeleteMediaType(type);
    }
    return dest;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample)
{
    if (InputPin()->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(sample);
    bool copied = UsingDifferentAllocators();
    if (copied)
    {
        sample = Copy(sample);
        if (!sample)
            return E_UNEXPECTED;
    }
    HRESULT hr = Transform(sample);
    if (hr == NOERROR)
    {
        hr = m_pOutput->Deliver(sample);
        m_bSampleSkipped = false;
    }
    else if (hr == S_FALSE)
    {
        hr = NOERROR;
        m_bSampleSkipped = true;
    }
    if (copied)
        sample->Release();
    return hr;
}
