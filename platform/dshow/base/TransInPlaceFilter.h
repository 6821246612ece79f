#pragma once

// CTransInPlaceFilter: a transform that changes samples where they are. Its pins ("Input", "Output")
// pass one media type through: the output offers the input's connection type and accepts only that. The
// upstream's allocator is handed downstream when the downstream takes it (and the samples are writable
// or the filter does not change them), so samples travel through without a copy; otherwise each sample
// is copied into one of the output allocator's first.

#include "dshow/base/TransformFilter.h"

class CTransInPlaceFilter;

class CTransInPlaceInputPin : public CTransformInputPin
{
public:
    CTransInPlaceInputPin(const char* objectName, CTransInPlaceFilter* filter, HRESULT* result, LPCWSTR name);

    // The downstream's allocator when the output is connected, else the pin's own.
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    // Passes the allocator downstream when it can be shared.
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    // The downstream's types when the output is connected.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;

protected:
    CTransInPlaceFilter* m_pTIPFilter;
};

class CTransInPlaceOutputPin : public CTransformOutputPin
{
public:
    CTransInPlaceOutputPin(const char* objectName, CTransInPlaceFilter* filter, HRESULT* result,
                           LPCWSTR name);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    // Shares the upstream's allocator when the downstream takes it, else as every output pin.
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
    void SetAllocator(IMemAllocator* allocator);

protected:
    CTransInPlaceFilter* m_pTIPFilter;
};

class CTransInPlaceFilter : public CTransformFilter
{
public:
    CTransInPlaceFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result,
                        bool modifiesData = true);

    // The one sample, changed in place; S_FALSE drops it.
    virtual HRESULT Transform(IMediaSample* sample) = 0;

    // Defaults of the in-place form: any output type the input has, no types of its own, buffers as the
    // upstream's.
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    HRESULT Receive(IMediaSample* sample) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) override;

    CTransInPlaceInputPin* InputPin() const { return static_cast<CTransInPlaceInputPin*>(m_pInput); }
    CTransInPlaceOutputPin* OutputPin() const { return static_cast<CTransInPlaceOutputPin*>(m_pOutput); }
    bool ModifiesData() const { return m_bModifiesData; }

protected:
    BOOL CreatePins() override;
    // A sample of the output allocator holding a copy of the source's data and properties.
    IMediaSample* Copy(IMediaSample* source);
    BOOL UsingDifferentAllocators() const;

    bool m_bModifiesData;

private:
    HRESULT Transform(IMediaSample*, IMediaSample*) override { return E_UNEXPECTED; }
};
