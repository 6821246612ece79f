#include "dshow/filters/InfiniteTee.h"

#include "dshow/base/WideText.h"

#include <cstring>
#include <new>
#include <string>

CTeeInputPin::CTeeInputPin(CInfiniteTee* tee, HRESULT* result)
    : CBaseInputPin("tee input pin", tee, &tee->mLock, result, u"Input"), mTee(tee)
{
}

HRESULT CTeeInputPin::CheckMediaType(const CMediaType* type)
{
    // A type every connected output's downstream takes.
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
        if (IPin* peer = output->GetConnected(); peer && peer->QueryAccept(type) != S_OK)
            return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CTeeInputPin::BreakConnect()
{
    // The outputs carried the input's type.
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
    {
        if (IPin* peer = output->GetConnected())
        {
            peer->AddRef();
            peer->Disconnect();
            peer->Release();
        }
        output->DisconnectInternal();
    }
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP CTeeInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    // One output that refuses does not stop the others.
    HRESULT result = S_OK;
    bool delivered = false;
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
    {
        HRESULT one = output->DeliverFrom(sample);
        if (one == S_OK)
            delivered = true;
        else
            result = one;
    }
    return delivered ? S_OK : result;
}

STDMETHODIMP CTeeInputPin::EndOfStream()
{
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
        output->DeliverEndOfStream();
    return S_OK;
}

STDMETHODIMP CTeeInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
        output->DeliverBeginFlush();
    return S_OK;
}

STDMETHODIMP CTeeInputPin::EndFlush()
{
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
        output->DeliverEndFlush();
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP CTeeInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBasePin::NewSegment(start, stop, rate);
    for (CTeeOutputPin* output : mTee->ConnectedOutputs())
        output->DeliverNewSegment(start, stop, rate);
    return S_OK;
}

CTeeOutputPin::CTeeOutputPin(CInfiniteTee* tee, HRESULT* result, LPCWSTR name, bool seeks)
    : CBaseOutputPin("tee output pin", tee, &tee->mLock, result, name), mTee(tee), mSeeks(seeks)
{
}

CTeeOutputPin::~CTeeOutputPin()
{
    delete mPosition;
}

STDMETHODIMP CTeeOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (mSeeks && (iid == IID_IMediaSeeking || iid == IID_IMediaPosition))
    {
        {
            CAutoLock lock(m_pLock);
            if (!mPosition)
            {
                HRESULT hr = S_OK;
                mPosition = new (std::nothrow) CPosPassThru("tee seeking", GetOwner(), &hr, mTee->Input());
                if (!mPosition)
                    return E_OUTOFMEMORY;
            }
        }
        return mPosition->NonDelegatingQueryInterface(iid, object);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CTeeOutputPin::CheckConnect(IPin* pin)
{
    if (!mTee->Input()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTeeOutputPin::CheckMediaType(const CMediaType* type)
{
    CTeeInputPin* input = mTee->Input();
    if (!input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return *type == input->CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTeeOutputPin::GetMediaType(int position, CMediaType* type)
{
    CTeeInputPin* input = mTee->Input();
    if (position < 0)
        return E_INVALIDARG;
    if (!input->IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = input->CurrentMediaType();
    return S_OK;
}

HRESULT CTeeOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    *allocator = nullptr;
    mShared = false;
    if (IMemAllocator* upstream = mTee->Input()->PeekAllocator())
    {
        if (SUCCEEDED(pin->NotifyAllocator(upstream, TRUE)))
        {
            upstream->AddRef();
            *allocator = upstream;
            mShared = true;
            return S_OK;
        }
    }
    return CBaseOutputPin::DecideAllocator(pin, allocator);
}

HRESULT CTeeOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES upstream = {1, 1, 1, 0};
    if (IMemAllocator* shared = mTee->Input()->PeekAllocator())
        shared->GetProperties(&upstream);
    request->cBuffers = std::max(request->cBuffers, std::max<LONG>(upstream.cBuffers, 1));
    request->cbBuffer = std::max(request->cbBuffer, std::max<LONG>(upstream.cbBuffer, 1));
    request->cbAlign = std::max<LONG>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(request, &actual);
}

HRESULT CTeeOutputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = CBaseOutputPin::CompleteConnect(receivePin);
    if (SUCCEEDED(hr))
        mTee->KeepOneFree();
    return hr;
}

HRESULT CTeeOutputPin::BreakConnect()
{
    // A shared allocator is the upstream's to commit and decommit.
    if (mShared && m_pAllocator)
    {
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    mShared = false;
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTeeOutputPin::Active()
{
    return mShared ? S_OK : CBaseOutputPin::Active();
}

HRESULT CTeeOutputPin::Inactive()
{
    m_bRunTimeError = false;
    return mShared ? S_OK : CBaseOutputPin::Inactive();
}

HRESULT CTeeOutputPin::DeliverFrom(IMediaSample* sample)
{
    if (mShared)
        return Deliver(sample);
    IMediaSample* copy = nullptr;
    HRESULT hr = GetDeliveryBuffer(&copy, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE *from = nullptr, *to = nullptr;
    sample->GetPointer(&from);
    copy->GetPointer(&to);
    const LONG length = std::min(sample->GetActualDataLength(), copy->GetSize());
    if (from && to && length > 0)
        std::memcpy(to, from, size_t(length));
    copy->SetActualDataLength(std::max<LONG>(length, 0));
    REFERENCE_TIME start, stop;
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (SUCCEEDED(timed))
        copy->SetTime(&start, timed == S_OK ? &stop : nullptr);
    copy->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    copy->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    copy->SetPreroll(sample->IsPreroll() == S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    if (sample->GetMediaType(&type) == S_OK && type)
    {
        copy->SetMediaType(type);
        DeleteMediaType(type);
    }
    hr = Deliver(copy);
    copy->Release();
    return hr;
}

CUnknown* CALLBACK CInfiniteTee::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* tee = new (std::nothrow) CInfiniteTee(outer, result);
    if (!tee && result)
        *result = E_OUTOFMEMORY;
    return tee;
}

CInfiniteTee::CInfiniteTee(LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("infinite pin tee", outer, &mLock, CLSID_InfTee, result)
{
    HRESULT hr = S_OK;
    mInput = new (std::nothrow) CTeeInputPin(this, &hr);
    auto* first = new (std::nothrow) CTeeOutputPin(this, &hr, u"Output1", true);
    if (first)
        mOutputs.push_back(first);
    if ((!mInput || !first) && result)
        *result = E_OUTOFMEMORY;
}

CInfiniteTee::~CInfiniteTee()
{
    for (CTeeOutputPin* output : mOutputs)
        delete output;
    delete mInput;
}

int CInfiniteTee::GetPinCount()
{
    CAutoLock lock(&mLock);
    return 1 + int(mOutputs.size());
}

CBasePin* CInfiniteTee::GetPin(int index)
{
    CAutoLock lock(&mLock);
    if (index == 0)
        return mInput;
    return index > 0 && index <= int(mOutputs.size()) ? mOutputs[size_t(index - 1)] : nullptr;
}

std::vector<CTeeOutputPin*> CInfiniteTee::ConnectedOutputs()
{
    CAutoLock lock(&mLock);
    std::vector<CTeeOutputPin*> connected;
    for (CTeeOutputPin* output : mOutputs)
        if (output->IsConnected())
            connected.push_back(output);
    return connected;
}

void CInfiniteTee::KeepOneFree()
{
    CAutoLock lock(&mLock);
    for (CTeeOutputPin* output : mOutputs)
        if (!output->IsConnected())
            return;
    const std::u16string name = dshowbase::Widen(("Output" + std::to_string(mOutputs.size() + 1)).c_str());
    HRESULT hr = S_OK;
    if (auto* output = new (std::nothrow) CTeeOutputPin(this, &hr, name.c_str(), false))
    {
        mOutputs.push_back(output);
        IncrementPinVersion();
    }
}
