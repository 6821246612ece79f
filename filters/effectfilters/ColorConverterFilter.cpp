#include "filters/effectfilters/ColorConverterFilter.h"

#include "filters/common/PropertyPages.h"
#include "filters/common/VideoTypes.h"

#include "filters/effectfilters/effectfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/AutoVideoConverter.h"

#include <new>

CUnknown* CALLBACK CColorConverterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    return Created(new (std::nothrow) CColorConverterFilter(nullptr, outer, CLSID_ColorConverterFilter),
                   result);
}

CColorConverterFilter::CColorConverterFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid)
    : CConverterFilter(name, outer, clsid)
{
}

CColorConverterFilter::~CColorConverterFilter()
{
    // The converter this class made goes before its base is torn down.
    delete mConverter;
    mConverter = nullptr;
}

STDMETHODIMP CColorConverterFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IVideoSizeSettings)
        return GetInterface(static_cast<IVideoSizeSettings*>(this), object);
    if (iid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    return CConverterFilter::NonDelegatingQueryInterface(iid, object);
}

void CColorConverterFilter::CreateConverter()
{
    delete mConverter;
    mConverter = new (std::nothrow) CAutoVideoConverter;
}

CAutoVideoConverter* CColorConverterFilter::AutoConverter() const
{
    return static_cast<CAutoVideoConverter*>(mConverter);
}

bool CColorConverterFilter::CheckOutputSize(const CMediaType* input, const CMediaType* output)
{
    unsigned short inputWidth = 0, inputHeight = 0, outputWidth = 0, outputHeight = 0;
    UDirectShowUtils::GetVideoSize(input, inputWidth, inputHeight);
    UDirectShowUtils::GetVideoSize(output, outputWidth, outputHeight);
    if (mAutoSize)
        return outputWidth == inputWidth && outputHeight == inputHeight;
    return mConverter && outputWidth == mConverter->GetTargetWidth() &&
           outputHeight == mConverter->GetTargetHeight();
}

void CColorConverterFilter::AdjustOutputType(CMediaType* type)
{
    if (!mConverter || *type->FormatType() != FORMAT_VideoInfo2 || !UVideoTypes::IsVideoInfo(*type))
        return;
    auto* info = reinterpret_cast<VIDEOINFOHEADER2*>(type->Format());
    const double aspect = AutoConverter()->GetOutputAspectRatio();
    if (aspect == 4.0 / 3.0)
    {
        info->dwPictAspectRatioX = 4;
        info->dwPictAspectRatioY = 3;
    }
    else if (aspect == 16.0 / 9.0)
    {
        info->dwPictAspectRatioX = 16;
        info->dwPictAspectRatioY = 9;
    }
    else
    {
        info->dwPictAspectRatioX = DWORD(aspect * 100 + 0.5);
        info->dwPictAspectRatioY = 100;
    }
}

void CColorConverterFilter::ReadInputType(const CMediaType* type)
{
    const BITMAPINFOHEADER* header = type ? UVideoTypes::Bitmap(*type) : nullptr;
    if (!mConverter || !header)
        return;
    const RECT& target = *UVideoTypes::Target(*type);
    LONG width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (target.right != 0 && target.bottom != 0)
    {
        width = target.right;
        height = target.bottom;
    }
    CAutoVideoConverter* converter = AutoConverter();
    if (mAutoSize)
    {
        converter->SetTargetWidth(static_cast<unsigned short>(width));
        converter->SetTargetHeight(static_cast<unsigned short>(height));
    }
    if (mUseStreamAspectRatio)
    {
        const auto* info2 = reinterpret_cast<const VIDEOINFOHEADER2*>(type->Format());
        // A picture aspect without a height says nothing: the pixels' shape stands in.
        if (*type->FormatType() == FORMAT_VideoInfo2 && info2->dwPictAspectRatioY != 0)
            converter->SetInputAspectRatio(double(info2->dwPictAspectRatioX) / info2->dwPictAspectRatioY);
        else if (height != 0)
            converter->SetInputAspectRatio(double(width) / height);
    }
    if (mUseInputAspectRatio)
        converter->SetOutputAspectRatio(converter->GetInputAspectRatio());
}

void CColorConverterFilter::ReadConnectedInput()
{
    if (m_pInput && m_pInput->IsConnected())
        ReadInputType(&m_pInput->CurrentMediaType());
}

STDMETHODIMP CColorConverterFilter::SetAutoSize(bool autoSize)
{
    mAutoSize = autoSize;
    if (autoSize)
        ReadConnectedInput();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetWidth(WORD width)
{
    if (!mAutoSize && mConverter)
        mConverter->SetTargetWidth(width);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetHeight(WORD height)
{
    if (!mAutoSize && mConverter)
        mConverter->SetTargetHeight(height);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetUseStreamAspectRatio(bool use)
{
    mUseStreamAspectRatio = use;
    if (use)
        ReadConnectedInput();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetUseInputAspectRatio(bool use)
{
    mUseInputAspectRatio = use;
    if (use)
        ReadConnectedInput();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetInputAspectRatio(double aspectRatio)
{
    if (!mUseStreamAspectRatio && mConverter)
        AutoConverter()->SetInputAspectRatio(aspectRatio);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetOutputAspectRatio(double aspectRatio)
{
    if (!mUseInputAspectRatio && mConverter)
        AutoConverter()->SetOutputAspectRatio(aspectRatio);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetVideoScaling(TVideoScaling scaling)
{
    if (mConverter)
        AutoConverter()->SetVideoScaling(scaling);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetAutoSize(bool* autoSize)
{
    if (!autoSize)
        return E_POINTER;
    *autoSize = mAutoSize;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetWidth(WORD* width)
{
    if (!width)
        return E_POINTER;
    if (mConverter)
        *width = mConverter->GetTargetWidth();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetHeight(WORD* height)
{
    if (!height)
        return E_POINTER;
    if (mConverter)
        *height = mConverter->GetTargetHeight();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetUseStreamAspectRatio(bool* use)
{
    if (!use)
        return E_POINTER;
    *use = mUseStreamAspectRatio;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetUseInputAspectRatio(bool* use)
{
    if (!use)
        return E_POINTER;
    *use = mUseInputAspectRatio;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetInputAspectRatio(double* aspectRatio)
{
    if (!aspectRatio)
        return E_POINTER;
    if (mConverter)
        *aspectRatio = AutoConverter()->GetInputAspectRatio();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetOutputAspectRatio(double* aspectRatio)
{
    if (!aspectRatio)
        return E_POINTER;
    if (mConverter)
        *aspectRatio = AutoConverter()->GetOutputAspectRatio();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetVideoScaling(TVideoScaling* scaling)
{
    if (!scaling)
        return E_POINTER;
    if (mConverter)
        *scaling = AutoConverter()->GetVideoScaling();
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetPages(CAUUID* pages)
{
    return UPropertyPages::Name(
        pages, {CLSID_ColorPropertyPage, CLSID_ScalingPropertyPage, CLSID_VideoSizePropertyPage});
}
