#pragma once

// The slide-show source: one pin ("Video Pin") that turns a list of pictures into video, one sample per
// slide stamped with the slide's interval on the show's timeline, as fast as downstream takes them; the
// stream ends at the first slide that cannot be drawn.

#include "filters/common/PushSourceStream.h"
#include "filters/common/SinglePinSource.h"
#include "filters/stillfilter/StillPictures.h"

#include "winkit/SlideShowFeeder.h"

class CStillPicturesPin : public CPushSourceStream, public IStillPictures
{
public:
    CStillPicturesPin(HRESULT* result, CSource* filter);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    CBitmapFeeder* GetFeeder() override { return &mFeeder; }
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    // Each run starts with the first slide.
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;

    STDMETHODIMP Reset() override;
    STDMETHODIMP AddFile(const char* path, double duration, double aspectRatio) override;
    STDMETHODIMP SetColor(EColorFormat color) override;
    STDMETHODIMP SetWidth(WORD width) override;
    STDMETHODIMP SetHeight(WORD height) override;
    STDMETHODIMP SetAspectRatio(double aspectRatio) override;
    STDMETHODIMP GetFileCount(int* count) override;
    STDMETHODIMP GetFile(int index, char* path, ULONG* pathSize, double* duration,
                         double* aspectRatio) override;
    STDMETHODIMP GetColor(EColorFormat* color) override;
    STDMETHODIMP GetWidth(WORD* width) override;
    STDMETHODIMP GetHeight(WORD* height) override;
    STDMETHODIMP GetAspectRatio(double* aspectRatio) override;

private:
    CSlideShowFeeder mFeeder;
    LONG mSlide = -1;
    const double mFrameRate = 10.0; // the nominal rate the offered types carry
};

// The settings are the pin's, and so are property pages, which it has none of.
class CStillPicturesFilter : public CSinglePinSource<CStillPicturesPin>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

private:
    CStillPicturesFilter(LPUNKNOWN outer, HRESULT* result);
};
