#include "filters/effectfilters/ConverterFilter.h"

#include "filters/common/SampleBuffers.h"
#include "filters/common/VideoTypes.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/ColorSpace.h"
#include "corekit/VideoConverter.h"
#include "dshow/Events.h"

CConverterFilter::CConverterFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid)
    : CTransformFilter(name, outer, clsid)
{
}

CUnknown* CConverterFilter::Created(CConverterFilter* filter, HRESULT* result)
{
    if (!filter)
    {
        if (result)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }
    filter->CreateConverter();
    return filter;
}

CConverterFilter::~CConverterFilter()
{
    delete mConverter;
    mConverter = nullptr;
}

STDMETHODIMP CConverterFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IOutputColorSettings)
        return GetInterface(static_cast<IOutputColorSettings*>(this), object);
    return CTransformFilter::NonDelegatingQueryInterface(iid, object);
}

bool CConverterFilter::CheckOutputSize(const CMediaType*, const CMediaType*)
{
    return true;
}

void CConverterFilter::AdjustOutputType(CMediaType*) {}

void CConverterFilter::ReadInputType(const CMediaType*) {}

HRESULT CConverterFilter::CheckInputType(const CMediaType* type)
{
    if (!type || (*type->FormatType() != FORMAT_VideoInfo2 && *type->FormatType() != FORMAT_VideoInfo))
        return E_FAIL;
    if (!UVideoTypes::IsVideoInfo(*type) || UDirectShowUtils::GetColorFormat(type) == ColorNone)
        return E_FAIL;
    return S_OK;
}

HRESULT CConverterFilter::CheckTransform(const CMediaType* input, const CMediaType* output)
{
    HRESULT hr = CheckInputType(input);
    if (FAILED(hr))
        return hr;
    if (!output || (*output->FormatType() != FORMAT_VideoInfo2 && *output->FormatType() != FORMAT_VideoInfo))
        return E_FAIL;
    if (!CheckOutputSize(input, output))
        return E_FAIL;
    if (!UVideoTypes::IsVideoInfo(*output))
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(output);
    if (mOutputColor != ColorNone ? color != mOutputColor : color == ColorNone)
        return E_FAIL;
    return S_OK;
}

HRESULT CConverterFilter::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!type)
        return E_POINTER;
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    *type = m_pInput->CurrentMediaType();
    const unsigned short width = mConverter ? mConverter->GetTargetWidth() : 0;
    const unsigned short height = mConverter ? mConverter->GetTargetHeight() : 0;
    if (!UDirectShowUtils::ModifyColorType(position, type, mOutputColor, width, height))
        return VFW_S_NO_MORE_ITEMS;
    AdjustOutputType(type);
    return S_OK;
}

HRESULT CConverterFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (!allocator || !request)
        return E_POINTER;
    request->cBuffers = 1;
    if (const BITMAPINFOHEADER* header = UVideoTypes::Bitmap(m_pOutput->CurrentMediaType()))
    {
        // Four bytes a pixel while no output colour is set: enough for every colour.
        const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        request->cbBuffer =
            LONG(UColorSpace::GetLineSize(mOutputColor, static_cast<unsigned short>(header->biWidth))) *
            height;
    }
    return USampleBuffers::Request(allocator, request);
}

HRESULT CConverterFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type)
{
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    if (direction == PINDIR_INPUT)
        ReadInputType(type);
    SetConverterFormat(direction, *type);
    return hr;
}

void CConverterFilter::SetConverterFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type)
{
    const BITMAPINFOHEADER* header = UVideoTypes::Bitmap(type);
    if (!mConverter || !header)
        return;
    const RECT& target = *UVideoTypes::Target(type);
    const EColorFormat color = UDirectShowUtils::GetColorFormat(&type);
    const LONG imageHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const auto width = static_cast<unsigned short>(
        target.right - target.left != 0 ? target.right - target.left : header->biWidth);
    const auto height = static_cast<unsigned short>(
        target.bottom - target.top != 0 ? target.bottom - target.top : imageHeight);
    const bool topDown = color >= 100 && color <= 107 ? header->biHeight < 0 : true;
    if (direction == PINDIR_INPUT)
    {
        mConverter->SetInputFormat(color, width, height);
        mConverter->SetInputImageWidth(static_cast<unsigned short>(header->biWidth));
        mConverter->SetInputImageHeight(static_cast<unsigned short>(imageHeight));
        mConverter->SetInputTopDown(topDown);
    }
    else
    {
        mConverter->SetOutputFormat(color, width, height);
        mConverter->SetOutputImageWidth(static_cast<unsigned short>(header->biWidth));
        mConverter->SetOutputImageHeight(static_cast<unsigned short>(imageHeight));
        mConverter->SetOutputTopDown(topDown);
    }
}

void CConverterFilter::TakeSampleType(IMediaSample* sample, PIN_DIRECTION direction)
{
    CMediaType& current =
        direction == PINDIR_INPUT ? m_pInput->CurrentMediaType() : m_pOutput->CurrentMediaType();
    if (UVideoTypes::TakeSampleType(sample, current))
        SetConverterFormat(direction, current);
}

HRESULT CConverterFilter::Transform(IMediaSample* input, IMediaSample* output)
{
    HRESULT hr = ConvertSample(input, output);
    // The upstream stops pushing on the failure; the graph hears why, rather than waiting for an end.
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CConverterFilter::ConvertSample(IMediaSample* input, IMediaSample* output)
{
    TakeSampleType(input, PINDIR_INPUT);
    TakeSampleType(output, PINDIR_OUTPUT);
    BYTE* in = nullptr;
    BYTE* out = nullptr;
    if (FAILED(input->GetPointer(&in)) || FAILED(output->GetPointer(&out)) || !in || !out)
        return E_POINTER;
    REFERENCE_TIME start = 0, stop = 0;
    if (FAILED(input->GetTime(&start, &stop)))
        start = 0;
    if (!mConverter)
        return S_OK;
    // The converter reads a whole input frame and writes a whole output frame: samples that hold less are
    // refused rather than read or written past their ends.
    const ULONG inputSize = CVideoConverter::GetBufferSize(
        mConverter->GetInputColor(),
        mConverter->GetInputImageWidth() ? mConverter->GetInputImageWidth() : mConverter->GetOriginalWidth(),
        mConverter->GetInputImageHeight() ? mConverter->GetInputImageHeight()
                                          : mConverter->GetOriginalHeight());
    const ULONG outputSize = mConverter->GetOutputBufferSize();
    if (ULONG(input->GetActualDataLength()) < inputSize || ULONG(output->GetSize()) < outputSize)
        return VFW_E_BUFFER_OVERFLOW;
    if (!mConverter->Convert(in, out, double(start) * 1e-7))
        return E_FAIL;
    output->SetActualDataLength(LONG(outputSize));
    return S_OK;
}

STDMETHODIMP CConverterFilter::SetOutputColor(EColorFormat color)
{
    if (mConverter)
        mOutputColor = color;
    return S_OK;
}

STDMETHODIMP CConverterFilter::GetOutputColor(EColorFormat* color)
{
    if (!color)
        return E_POINTER;
    if (mConverter)
        *color = mOutputColor;
    return S_OK;
}
