#include "filters/sourcefilters/ScreenCaptureFilter.h"

#include "filters/common/PropertyPages.h"
#include "filters/common/VideoTypes.h"

#include "filters/sourcefilters/sourcefilters.h"
#include "graphkit/DirectShowUtils.h"

#include "win32/Thread.h"
#include "win32/Time.h"

#include <cmath>
#include <cstring>
#include <new>

CScreenCapturePin::CScreenCapturePin(HRESULT* result, CSource* filter)
    : CPushSourceStream("screen capture pin", result, filter, u"Video Pin")
{
}

STDMETHODIMP CScreenCapturePin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IScreenCaptureSettings || iid == IID_IScreenCaptureSettings2)
        return GetInterface(static_cast<IScreenCaptureSettings*>(this), object);
    if (iid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    if (iid == IID_IAMStreamControl)
        return GetInterface(static_cast<IAMStreamControl*>(this), object);
    return CPushSourceStream::NonDelegatingQueryInterface(iid, object);
}

HRESULT CScreenCapturePin::GetMediaType(int position, CMediaType* type)
{
    HRESULT hr = UVideoTypes::Begin(position, type);
    if (FAILED(hr))
        return hr;
    if (!UDirectShowUtils::ModifyScreenCaptureColorType(position, type, mCapture.GetBitmapWidth(),
                                                        mCapture.GetBitmapHeight()))
        return VFW_S_NO_MORE_ITEMS;
    if (*type->FormatType() == FORMAT_VideoInfo)
    {
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->Format());
        const LONG width = mCapture.GetWidth(), height = mCapture.GetHeight();
        info->rcSource = {0, 0, width, height};
        info->rcTarget = {0, 0, width, height};
        info->dwBitRate = DWORD(double(info->bmiHeader.biSizeImage) * mFrameRate * 8);
        info->AvgTimePerFrame = REFERENCE_TIME(10000000.0 / mFrameRate);
    }
    return S_OK;
}

DWORD CScreenCapturePin::NextFrameTime()
{
    const DWORD now = GetTickCount();
    if (!mRunStarted)
    {
        mRunStarted = true;
        mFirstTick = now;
        return now;
    }
    const DWORD due = mLastTick + mFramePeriod;
    // Tick counts wrap; their difference does not.
    const LONG early = LONG(due - now);
    if (early > 0)
    {
        Sleep(DWORD(early));
        return due;
    }
    // A late frame keeps its real time, so the times never run ahead of the clock.
    return now;
}

HRESULT CScreenCapturePin::FillBuffer(IMediaSample* sample)
{
    ApplySampleType(sample);
    BYTE* target = nullptr;
    if (FAILED(sample->GetPointer(&target)) || !target)
        return E_FAIL;
    const DWORD previous = mLastTick;
    mLastTick = NextFrameTime();
    // Asked to stop: this frame is not grabbed and the stream ends.
    if (REFERENCE_TIME(mLastTick - mFirstTick) * 10000 >= mStopTime.load())
        return S_FALSE;
    // A new bitmap starts black, so a grab that fails never hands on what its memory held.
    if (!mCapture.GetBitmap())
    {
        if (unsigned char* bits = mCapture.GetBuffer())
            std::memset(bits, 0, mCapture.GetBufferSize());
    }
    mCapture.Capture();
    HRESULT hr = CopyFrame(sample);
    if (FAILED(hr))
        return hr;
    sample->SetDiscontinuity(mLastTick - previous != mFramePeriod);
    REFERENCE_TIME start = REFERENCE_TIME(mLastTick - mFirstTick) * 10000;
    REFERENCE_TIME stop = (REFERENCE_TIME(mLastTick - mFirstTick) + mFramePeriod) * 10000;
    sample->SetTime(&start, &stop);
    return S_OK;
}

HRESULT CScreenCapturePin::OnThreadCreate()
{
    mStopTime = kNoStop;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    mTimerRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
    return S_OK;
}

HRESULT CScreenCapturePin::OnThreadDestroy()
{
    if (mTimerRaised)
        timeEndPeriod(1);
    mTimerRaised = false;
    mCapture.ResetBuffer();
    mRunStarted = false;
    mFirstTick = 0;
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetCapture(int mode)
{
    mCapture.SetCapture(EScreenCapture(mode));
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetWindow(HWND window)
{
    mCapture.SetWindow(window);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetX(WORD x)
{
    mCapture.SetX(x);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetY(WORD y)
{
    mCapture.SetY(y);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetWidth(WORD width)
{
    mCapture.SetWidth(width);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetHeight(WORD height)
{
    mCapture.SetHeight(height);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetWantCursor(bool wantCursor)
{
    mCapture.SetWantCursor(wantCursor);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetCapture(int* mode)
{
    if (!mode)
        return E_FAIL;
    *mode = int(mCapture.GetCapture());
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetX(WORD* x)
{
    if (!x)
        return E_FAIL;
    *x = mCapture.GetX();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetY(WORD* y)
{
    if (!y)
        return E_FAIL;
    *y = mCapture.GetY();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetWidth(WORD* width)
{
    if (!width)
        return E_FAIL;
    *width = mCapture.GetWidth();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetHeight(WORD* height)
{
    if (!height)
        return E_FAIL;
    *height = mCapture.GetHeight();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetWantCursor(bool* wantCursor)
{
    if (!wantCursor)
        return E_FAIL;
    *wantCursor = mCapture.GetWantCursor();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetBlockSize(WORD blockSize)
{
    mCapture.SetBlockSize(blockSize);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetBlockSize(WORD* blockSize)
{
    if (!blockSize)
        return E_FAIL;
    *blockSize = mCapture.GetBlockSize();
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::SetFrameRate(double rate)
{
    // The period is 1000 / rate: a rate of 0, below or not a number would divide by zero or make no period.
    if (!std::isfinite(rate) || rate <= 0 || 1000.0 / rate >= 4294967295.0)
        return E_INVALIDARG;
    mFrameRate = rate;
    mFramePeriod = DWORD(1000.0 / rate);
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetFrameRate(double* rate)
{
    if (!rate)
        return E_FAIL;
    *rate = mFrameRate;
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetPages(CAUUID* pages)
{
    return UPropertyPages::Name(pages, {CLSID_ScreenCapturePropertyPage});
}

CUnknown* CALLBACK CScreenCaptureFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* filter = new (std::nothrow) CScreenCaptureFilter(outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

CScreenCaptureFilter::CScreenCaptureFilter(LPUNKNOWN outer, HRESULT* result)
    : CSinglePinSource(outer, CLSID_ScreenCaptureFilter, result,
                       {IID_IScreenCaptureSettings, IID_IScreenCaptureSettings2, IID_ISpecifyPropertyPages})
{
}

STDMETHODIMP CScreenCapturePin::StartAt(const REFERENCE_TIME* start, DWORD)
{
    // Only the run starts the stream.
    return start ? E_NOTIMPL : S_OK;
}

STDMETHODIMP CScreenCapturePin::StopAt(const REFERENCE_TIME* stop, BOOL, DWORD)
{
    // A stop time of the largest value takes the request back.
    mStopTime = stop ? *stop : 0;
    return S_OK;
}

STDMETHODIMP CScreenCapturePin::GetInfo(AM_STREAM_INFO* info)
{
    if (!info)
        return E_POINTER;
    *info = AM_STREAM_INFO();
    const REFERENCE_TIME stop = mStopTime.load();
    if (stop != kNoStop)
    {
        info->tStop = stop;
        info->dwFlags = AM_STREAM_INFO_STOP_DEFINED;
    }
    return S_OK;
}
