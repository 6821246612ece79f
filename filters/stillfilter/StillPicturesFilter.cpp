#include "filters/stillfilter/StillPicturesFilter.h"

#include "filters/common/VideoTypes.h"

#include "filters/stillfilter/stillfilter.h"
#include "graphkit/DirectShowUtils.h"

#include "com/OleCtl.h"

#include <cstring>
#include <new>

CStillPicturesPin::CStillPicturesPin(HRESULT* result, CSource* filter)
    : CPushSourceStream("still pictures pin", result, filter, u"Video Pin")
{
    mFeeder.SetBitmapWidth(640);
    mFeeder.SetBitmapHeight(480);
    mFeeder.SetColor(ColorRgb32);
    mFeeder.SetAspectRatio(4.0 / 3.0);
}

STDMETHODIMP CStillPicturesPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IStillPictures)
        return GetInterface(static_cast<IStillPictures*>(this), object);
    return CPushSourceStream::NonDelegatingQueryInterface(iid, object);
}

HRESULT CStillPicturesPin::GetMediaType(int position, CMediaType* type)
{
    HRESULT hr = UVideoTypes::Begin(position, type);
    if (FAILED(hr))
        return hr;
    if (!UDirectShowUtils::ModifyScreenCaptureColorType(position, type, mFeeder.GetBitmapWidth(),
                                                        mFeeder.GetBitmapHeight()))
        return VFW_S_NO_MORE_ITEMS;
    if (*type->FormatType() == FORMAT_VideoInfo)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
        info->dwBitRate = DWORD(double(info->bmiHeader.biSizeImage) * mFrameRate * 8);
        info->AvgTimePerFrame = REFERENCE_TIME(10000000.0 / mFrameRate);
    }
    return S_OK;
}

HRESULT CStillPicturesPin::FillBuffer(IMediaSample* sample)
{
    ApplySampleType(sample);
    ++mSlide;
    BYTE* target = nullptr;
    if (FAILED(sample->GetPointer(&target)) || !target)
        return S_FALSE;
    double start = 0, end = 0;
    if (!mFeeder.Render(int(mSlide), start, end))
        return S_FALSE;
    HRESULT hr = CopyFrame(sample);
    if (FAILED(hr))
        return S_FALSE;
    sample->SetDiscontinuity(FALSE);
    REFERENCE_TIME from = REFERENCE_TIME(start * 10000000.0), to = REFERENCE_TIME(end * 10000000.0);
    sample->SetTime(&from, &to);
    return S_OK;
}

HRESULT CStillPicturesPin::OnThreadCreate()
{
    mSlide = -1;
    return S_OK;
}

HRESULT CStillPicturesPin::OnThreadDestroy()
{
    mSlide = -1;
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::Reset()
{
    mFeeder.Reset();
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::AddFile(const char* path, double duration, double aspectRatio)
{
    if (!path)
        return E_POINTER;
    mFeeder.AddFile(path, duration, aspectRatio);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::SetColor(EColorFormat color)
{
    mFeeder.SetColor(color);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::SetWidth(WORD width)
{
    mFeeder.SetBitmapWidth(width);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::SetHeight(WORD height)
{
    mFeeder.SetBitmapHeight(height);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::SetAspectRatio(double aspectRatio)
{
    mFeeder.SetAspectRatio(aspectRatio);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetFileCount(int* count)
{
    if (!count)
        return E_POINTER;
    *count = mFeeder.GetFileCount();
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetFile(int index, char* path, ULONG* pathSize, double* duration,
                                        double* aspectRatio)
{
    if (!pathSize || !duration || !aspectRatio)
        return E_POINTER;
    const SSlideFile* slide = mFeeder.GetFile(index);
    if (!slide)
        return E_FAIL;
    *duration = slide->duration;
    *aspectRatio = slide->aspectRatio;
    const ULONG needed = ULONG(slide->path.size() + 1);
    const ULONG room = *pathSize;
    *pathSize = needed;
    if (!path || room < needed)
        return S_FALSE;
    std::memcpy(path, slide->path.c_str(), needed);
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetColor(EColorFormat* color)
{
    if (!color)
        return E_POINTER;
    *color = mFeeder.GetColor();
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetWidth(WORD* width)
{
    if (!width)
        return E_POINTER;
    *width = mFeeder.GetBitmapWidth();
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetHeight(WORD* height)
{
    if (!height)
        return E_POINTER;
    *height = mFeeder.GetBitmapHeight();
    return S_OK;
}

STDMETHODIMP CStillPicturesPin::GetAspectRatio(double* aspectRatio)
{
    if (!aspectRatio)
        return E_POINTER;
    *aspectRatio = mFeeder.GetAspectRatio();
    return S_OK;
}

CUnknown* CALLBACK CStillPicturesFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CStillPicturesFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CStillPicturesFilter::CStillPicturesFilter(LPUNKNOWN outer, HRESULT* result)
    : CSinglePinSource(outer, CLSID_StillPicturesFilter, result,
                       {IID_IStillPictures, IID_ISpecifyPropertyPages})
{
}
