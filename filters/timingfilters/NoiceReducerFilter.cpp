#include "filters/timingfilters/NoiceReducerFilter.h"

#include "filters/common/VideoTypes.h"
#include "filters/timingfilters/timingfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/VideoConverter.h"

#include <new>

CUnknown* CALLBACK CNoiceReducerFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CNoiceReducerFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CNoiceReducerFilter::CNoiceReducerFilter(LPUNKNOWN outer, HRESULT* result)
    : CAcceptAllInPlaceFilter(nullptr, outer, CLSID_NoiceReducerFilter, result)
{
}

BOOL CNoiceReducerFilter::CreatePins()
{
    return CTransInPlaceFilter::CreatePins();
}

HRESULT CNoiceReducerFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type)
{
    HRESULT hr = CAcceptAllInPlaceFilter::SetMediaType(direction, type);
    if (SUCCEEDED(hr) && type)
        ApplyType(*type);
    return hr;
}

void CNoiceReducerFilter::ApplyType(const AM_MEDIA_TYPE& type)
{
    const BITMAPINFOHEADER* header = UVideoTypes::Bitmap(type);
    if (!header)
        return;
    const RECT& target = *UVideoTypes::Target(type);
    const LONG imageWidth = header->biWidth;
    const LONG imageHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The rectangle where it is; one reaching outside the bitmap stands for the whole of it.
    RECT area = target;
    if (area.right - area.left == 0)
    {
        area.left = 0;
        area.right = imageWidth;
    }
    if (area.bottom - area.top == 0)
    {
        area.top = 0;
        area.bottom = imageHeight;
    }
    if (area.left < 0 || area.top < 0 || area.right < area.left || area.bottom < area.top ||
        area.right > imageWidth || area.bottom > imageHeight)
        area = {0, 0, imageWidth, imageHeight};
    const EColorFormat color = UDirectShowUtils::GetColorFormat(&type);
    mReducer.SetInputColor(color);
    mReducer.SetInputX(static_cast<unsigned short>(area.left));
    mReducer.SetInputY(static_cast<unsigned short>(area.top));
    mReducer.SetInputWidth(static_cast<unsigned short>(area.right - area.left));
    mReducer.SetInputHeight(static_cast<unsigned short>(area.bottom - area.top));
    mReducer.SetInputImageWidth(static_cast<short>(imageWidth));
    mReducer.SetInputImageHeight(static_cast<short>(imageHeight));
    mFrameSize = CVideoConverter::GetBufferSize(color, static_cast<unsigned short>(imageWidth),
                                                static_cast<unsigned short>(imageHeight));
}

HRESULT CNoiceReducerFilter::Transform(IMediaSample* sample)
{
    CMediaType& current = m_pInput->CurrentMediaType();
    if (UVideoTypes::TakeSampleType(sample, current))
        ApplyType(current);
    BYTE* data = nullptr;
    const LONG length = sample->GetActualDataLength();
    if (FAILED(sample->GetPointer(&data)) || !data || length < 0 || ULONG(length) < mFrameSize)
        return S_OK;
    mReducer.SetInputData(data);
    mReducer.Process();
    return S_OK;
}
