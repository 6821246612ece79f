#pragma once

// The colour converter ("Video Scaler" of the export graphs): an automatic converter that fits the input
// into an output of a chosen size, aspect ratio and scaling mode. With its defaults it changes only the
// colour format: same size, same aspect ratio.

#include "filters/effectfilters/ConverterFilter.h"
#include "filters/effectfilters/VideoSizeSettings.h"

#include "com/OleCtl.h"

class CAutoVideoConverter;

class CColorConverterFilter : public CConverterFilter, public IVideoSizeSettings, public ISpecifyPropertyPages
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CColorConverterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    void CreateConverter() override;
    // The input's size with the automatic size, else the converter's target size.
    bool CheckOutputSize(const CMediaType* input, const CMediaType* output) override;
    // A VIDEOINFOHEADER2 output carries the output aspect ratio.
    void AdjustOutputType(CMediaType* type) override;
    // The stream's size and aspect ratio, as the settings ask.
    void ReadInputType(const CMediaType* type) override;

    STDMETHODIMP SetAutoSize(bool autoSize) override;
    STDMETHODIMP SetWidth(WORD width) override;
    STDMETHODIMP SetHeight(WORD height) override;
    STDMETHODIMP SetUseStreamAspectRatio(bool use) override;
    STDMETHODIMP SetUseInputAspectRatio(bool use) override;
    STDMETHODIMP SetInputAspectRatio(double aspectRatio) override;
    STDMETHODIMP SetOutputAspectRatio(double aspectRatio) override;
    STDMETHODIMP SetVideoScaling(TVideoScaling scaling) override;
    STDMETHODIMP GetAutoSize(bool* autoSize) override;
    STDMETHODIMP GetWidth(WORD* width) override;
    STDMETHODIMP GetHeight(WORD* height) override;
    STDMETHODIMP GetUseStreamAspectRatio(bool* use) override;
    STDMETHODIMP GetUseInputAspectRatio(bool* use) override;
    STDMETHODIMP GetInputAspectRatio(double* aspectRatio) override;
    STDMETHODIMP GetOutputAspectRatio(double* aspectRatio) override;
    STDMETHODIMP GetVideoScaling(TVideoScaling* scaling) override;

    // The colour page, the scaling page and the video size page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

protected:
    CColorConverterFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid);
    CAutoVideoConverter* AutoConverter() const;

private:
    // When the input is connected, its type is read again.
    void ReadConnectedInput();

    bool mAutoSize = true;
    bool mUseStreamAspectRatio = true;
    bool mUseInputAspectRatio = true;
};
