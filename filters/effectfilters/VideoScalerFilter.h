#pragma once

// The video scaler: copies a chosen rectangle of the input frame to a chosen rectangle of an output frame
// of a chosen size (320 x 240 until set), in the best colour downstream accepts.

#include "filters/effectfilters/ConverterFilter.h"
#include "filters/effectfilters/VideoScalerSettings.h"

#include "com/OleCtl.h"

class CVideoScalerFilter : public CConverterFilter, public IVideoScalerSettings, public ISpecifyPropertyPages
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CVideoScalerFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    void CreateConverter() override;

    STDMETHODIMP SetInputX(WORD x) override;
    STDMETHODIMP SetInputY(WORD y) override;
    STDMETHODIMP SetInputWidth(WORD width) override;
    STDMETHODIMP SetInputHeight(WORD height) override;
    STDMETHODIMP SetOutputX(WORD x) override;
    STDMETHODIMP SetOutputY(WORD y) override;
    STDMETHODIMP SetOutputWidth(WORD width) override;
    STDMETHODIMP SetOutputHeight(WORD height) override;
    STDMETHODIMP SetTargetWidth(WORD width) override;
    STDMETHODIMP SetTargetHeight(WORD height) override;
    STDMETHODIMP GetInputX(WORD* x) override;
    STDMETHODIMP GetInputY(WORD* y) override;
    STDMETHODIMP GetInputWidth(WORD* width) override;
    STDMETHODIMP GetInputHeight(WORD* height) override;
    STDMETHODIMP GetOutputX(WORD* x) override;
    STDMETHODIMP GetOutputY(WORD* y) override;
    STDMETHODIMP GetOutputWidth(WORD* width) override;
    STDMETHODIMP GetOutputHeight(WORD* height) override;
    STDMETHODIMP GetTargetWidth(WORD* width) override;
    STDMETHODIMP GetTargetHeight(WORD* height) override;

    // The colour page and the video specify page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

protected:
    // A frame's format makes the whole frame its rectangle; a rectangle that was set is kept where it
    // still fits the frame, so that settings made before the pins connect hold.
    void SetConverterFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type) override;

private:
    explicit CVideoScalerFilter(LPUNKNOWN outer);
};
