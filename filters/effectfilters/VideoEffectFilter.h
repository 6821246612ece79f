#pragma once

// The video effect filter: a colour converter that renders the picture in grey scale, sepia, sculpture
// or line art.

#include "filters/effectfilters/ColorConverterFilter.h"
#include "filters/effectfilters/VideoEffectSettings.h"

class CEffectVideoConverter;

class CVideoEffectFilter : public CColorConverterFilter, public IVideoEffectSettings
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CVideoEffectFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    void CreateConverter() override;

    STDMETHODIMP SetVideoEffect(int effect) override;
    STDMETHODIMP GetVideoEffect(int* effect) override;
    STDMETHODIMP SetSensitivity(unsigned char sensitivity) override;
    STDMETHODIMP GetSensitivity(unsigned char* sensitivity) override;

    // The colour, scaling and video size pages, and the video effect page.
    STDMETHODIMP GetPages(CAUUID* pages) override;

private:
    explicit CVideoEffectFilter(LPUNKNOWN outer);
    CEffectVideoConverter* EffectConverter() const;
};
