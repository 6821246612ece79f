#pragma once

// The Infinite Pin Tee (CLSID_InfTee): one input ("Input") and outputs "Output1", "Output2", ..., each
// delivering every sample of the input; a new output appears whenever the last free one connects. The
// outputs hand the upstream's samples on themselves, read-only, where the downstream takes the upstream's
// allocator, and copies elsewhere. Seeking passes upstream through the first output. Delivery runs on the
// upstream's thread. Internal to the dshow library.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/PosPassThru.h"

#include <vector>

class CInfiniteTee;

class CTeeInputPin : public CBaseInputPin
{
public:
    CTeeInputPin(CInfiniteTee* tee, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    IMemAllocator* PeekAllocator() const { return m_pAllocator; }

private:
    CInfiniteTee* mTee;
};

class CTeeOutputPin : public CBaseOutputPin
{
public:
    CTeeOutputPin(CInfiniteTee* tee, HRESULT* result, LPCWSTR name, bool seeks);
    ~CTeeOutputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

    // The sample itself when the downstream shares the upstream's allocator, else a copy.
    HRESULT DeliverFrom(IMediaSample* sample);

private:
    CInfiniteTee* mTee;
    const bool mSeeks;
    bool mShared = false;
    CPosPassThru* mPosition = nullptr;
};

class CInfiniteTee : public CBaseFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CInfiniteTee() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    CTeeInputPin* Input() { return mInput; }
    // The outputs that are connected (borrowed), in order.
    std::vector<CTeeOutputPin*> ConnectedOutputs();
    // Adds a free output when none is left.
    void KeepOneFree();

    CCritSec mLock;

private:
    CInfiniteTee(LPUNKNOWN outer, HRESULT* result);

    CTeeInputPin* mInput = nullptr;
    std::vector<CTeeOutputPin*> mOutputs;
};
