/*
 * Puts an effect converter into the colour converter filter and exposes the effect code over COM.
 * The code lives in the converter that CreateConverter makes, so the effect methods forward to it,
 * while sensitivity is a fixed answer that never reaches it.
 */
#include "filters/effectfilters/VideoEffectFilter.h"

#include "filters/common/PropertyPages.h"

#include "filters/effectfilters/effectfilters.h"
#include "filters/effectfilters/EffectVideoConverter.h"

#include <new>

CUnknown* CALLBACK CVideoEffectFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    return Created(new (std::nothrow) CVideoEffectFilter(outer), result);
}

CVideoEffectFilter::CVideoEffectFilter(LPUNKNOWN outer)
    : CColorConverterFilter(nullptr, outer, CLSID_VideoEffectFilter)
{
}

CVideoEffectFilter::~CVideoEffectFilter()
{
    delete mConverter;
    // Cleared because base destructors still run after this body.
    mConverter = nullptr;
}

STDMETHODIMP CVideoEffectFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IVideoEffectSettings)
        return GetInterface(static_cast<IVideoEffectSettings*>(this), object);
    return CColorConverterFilter::NonDelegatingQueryInterface(iid, object);
}

void CVideoEffectFilter::CreateConverter()
{
    delete mConverter;
    // A failed allocation leaves null; SetVideoEffect then does nothing and GetVideoEffect leaves
    // the caller's value alone, both with S_OK.
    mConverter = new (std::nothrow) CEffectVideoConverter;
}

CEffectVideoConverter* CVideoEffectFilter::EffectConverter() const
{
    // Valid only for an object made by CreateConverter above, as the cast checks nothing.
    return static_cast<CEffectVideoConverter*>(mConverter);
}

STDMETHODIMP CVideoEffectFilter::SetVideoEffect(int effect)
{
    if (mConverter)
        EffectConverter()->SetVideoEffect(effect);
    return S_OK;
}

STDMETHODIMP CVideoEffectFilter::GetVideoEffect(int* effect)
{
    if (!effect)
        return E_POINTER;
    if (mConverter)
        *effect = EffectConverter()->GetVideoEffect();
    return S_OK;
}

STDMETHODIMP CVideoEffectFilter::SetSensitivity(unsigned char)
{
    // Reports success so that a caller writing all settings, as the property page does, sees no
    // error.
    return S_OK;
}

STDMETHODIMP CVideoEffectFilter::GetSensitivity(unsigned char* sensitivity)
{
    if (!sensitivity)
        return E_POINTER;
    *sensitivity = 5;
    return S_OK;
}

STDMETHODIMP CVideoEffectFilter::GetPages(CAUUID* pages)
{
    // The first three pages are those of the motion detector too; only the last is specific to
    // this filter.
    return UPropertyPages::Name(pages, {CLSID_ColorPropertyPage, CLSID_ScalingPropertyPage,
                                        CLSID_VideoSizePropertyPage, CLSID_VideoEffectPropertyPage});
}
