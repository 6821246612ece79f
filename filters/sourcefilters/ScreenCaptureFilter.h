#pragma once

// The screen capture source: one pin ("Video Pin") delivering grabs of the screen at a fixed frame rate,
// stamped from the tick counter; its settings and property page are the pin's.

#include "filters/common/PushSourceStream.h"
#include "filters/common/SinglePinSource.h"
#include "filters/sourcefilters/ScreenCaptureSettings.h"

#include "com/OleCtl.h"
#include "dshow/StreamControl.h"
#include "winkit/ScreenCapture.h"

#include <atomic>
#include <limits>

class CScreenCapturePin : public CPushSourceStream,
                          public IScreenCaptureSettings,
                          public ISpecifyPropertyPages,
                          public IAMStreamControl
{
public:
    CScreenCapturePin(HRESULT* result, CSource* filter);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    CBitmapFeeder* GetFeeder() override { return &mCapture; }

    // The screen-capture list of RGB types at the bitmap's size and the frame rate.
    HRESULT GetMediaType(int position, CMediaType* type) override;
    // One grab, paced to the frame rate: times from the run's first frame, a discontinuity where a frame
    // came later than one period after the one before.
    HRESULT FillBuffer(IMediaSample* sample) override;
    // The thread runs at idle priority with a 1 ms timer; when it ends the bitmap goes and the next run
    // starts its times at 0.
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;

    // IScreenCaptureSettings.
    STDMETHODIMP SetCapture(int mode) override;
    STDMETHODIMP SetWindow(HWND window) override;
    STDMETHODIMP SetX(WORD x) override;
    STDMETHODIMP SetY(WORD y) override;
    STDMETHODIMP SetWidth(WORD width) override;
    STDMETHODIMP SetHeight(WORD height) override;
    STDMETHODIMP SetWantCursor(bool wantCursor) override;
    STDMETHODIMP GetCapture(int* mode) override;
    STDMETHODIMP GetX(WORD* x) override;
    STDMETHODIMP GetY(WORD* y) override;
    STDMETHODIMP GetWidth(WORD* width) override;
    STDMETHODIMP GetHeight(WORD* height) override;
    STDMETHODIMP GetWantCursor(bool* wantCursor) override;
    STDMETHODIMP SetBlockSize(WORD blockSize) override;
    STDMETHODIMP GetBlockSize(WORD* blockSize) override;
    STDMETHODIMP SetFrameRate(double rate) override;
    STDMETHODIMP GetFrameRate(double* rate) override;

    // ISpecifyPropertyPages: the screen capture page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // IAMStreamControl, for a recording that ends: the stream starts with the run (StartAt takes no
    // other time) and, once asked to stop, ends with the first frame due at or after the stop time (null:
    // the next one), its end of stream delivered, so that a writer downstream completes its file. A new
    // run streams again.
    STDMETHODIMP StartAt(const REFERENCE_TIME* start, DWORD cookie) override;
    STDMETHODIMP StopAt(const REFERENCE_TIME* stop, BOOL sendExtra, DWORD cookie) override;
    STDMETHODIMP GetInfo(AM_STREAM_INFO* info) override;

    DWORD GetFramePeriod() const { return mFramePeriod; }

private:
    // The tick count the next frame is given, sleeping until it is due.
    DWORD NextFrameTime();

    CScreenCapture mCapture;
    bool mRunStarted = false;
    DWORD mFirstTick = 0;
    DWORD mLastTick = 0;
    double mFrameRate = 25.0;
    DWORD mFramePeriod = 40;
    bool mTimerRaised = false;
    // Stream time the stream ends at; none while it is the largest time.
    static constexpr REFERENCE_TIME kNoStop = std::numeric_limits<REFERENCE_TIME>::max();
    std::atomic<REFERENCE_TIME> mStopTime{kNoStop};
};

// The settings and the pages are the pin's.
class CScreenCaptureFilter : public CSinglePinSource<CScreenCapturePin>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

private:
    CScreenCaptureFilter(LPUNKNOWN outer, HRESULT* result);
};
