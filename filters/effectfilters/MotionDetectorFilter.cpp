/*
 * Puts a motion-following converter into the colour converter filter and exposes its settings over
 * COM. CreateConverter supplies the object, the inherited Transform runs frames through it, and
 * the settings methods forward to it, since the filter keeps no copy of the values. Transform and
 * GetMotionArea share mMotionLock.
 */
#include "filters/effectfilters/MotionDetectorFilter.h"

#include "filters/common/PropertyPages.h"

#include "filters/effectfilters/effectfilters.h"

#include "corekit/MotionVideoConverter.h"

#include <new>

CUnknown* CALLBACK CMotionDetectorFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    // The nothrow form turns a failed allocation into a null pointer for Created, so no exception
    // leaves this COM entry point.
    return Created(new (std::nothrow) CMotionDetectorFilter(outer), result);
}

CMotionDetectorFilter::CMotionDetectorFilter(LPUNKNOWN outer)
    : CColorConverterFilter(nullptr, outer, CLSID_MotionDetectorFilter)
{
}

CMotionDetectorFilter::~CMotionDetectorFilter()
{
    delete mConverter;
    // The base destructors run after this one and must not find a pointer to the deleted
    // converter.
    mConverter = nullptr;
}

STDMETHODIMP CMotionDetectorFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The cast selects the interface's own part of the object; with several bases its address can
    // differ from this.
    if (iid == IID_IMotionDetectorSettings)
        return GetInterface(static_cast<IMotionDetectorSettings*>(this), object);
    return CColorConverterFilter::NonDelegatingQueryInterface(iid, object);
}

void CMotionDetectorFilter::CreateConverter()
{
    delete mConverter;
    // If the allocation fails the pointer is null, which is why the methods below test it. Values
    // set on the former converter are not copied here.
    mConverter = new (std::nothrow) CMotionVideoConverter;
}

CMotionVideoConverter* CMotionDetectorFilter::MotionConverter() const
{
    // The cast is unchecked and relies on CreateConverter having made the object.
    return static_cast<CMotionVideoConverter*>(mConverter);
}

HRESULT CMotionDetectorFilter::Transform(IMediaSample* input, IMediaSample* output)
{
    // Held until the base call has returned, thus for the whole frame.
    CAutoLock lock(&mMotionLock);
    return CColorConverterFilter::Transform(input, output);
}

STDMETHODIMP CMotionDetectorFilter::SetSensitivity(unsigned char sensitivity)
{
    if (mConverter)
        MotionConverter()->SetSensitivity(sensitivity);
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::SetMotionDuration(double seconds)
{
    if (mConverter)
        MotionConverter()->SetMotionDuration(seconds);
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::GetSensitivity(unsigned char* sensitivity)
{
    if (!sensitivity)
        return E_POINTER;
    // Without a converter the caller's variable stays as it was, and the result is still S_OK.
    if (mConverter)
        *sensitivity = MotionConverter()->GetSensitivity();
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::GetMotionDuration(double* seconds)
{
    if (!seconds)
        return E_POINTER;
    if (mConverter)
        *seconds = MotionConverter()->GetMotionDuration();
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::GetReserved(short* reserved)
{
    if (!reserved)
        return E_POINTER;
    *reserved = 0;
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::GetMotionArea(WORD* left, WORD* right, WORD* top, WORD* bottom)
{
    if (!left || !right || !top || !bottom)
        return E_POINTER;
    // Starts at zero, so the caller gets an empty area when there is no converter.
    unsigned short area[4] = {};
    {
        // The inner block frees the lock before the results are copied out, and all four edges
        // come from the same moment between frames.
        CAutoLock lock(&mMotionLock);
        if (mConverter)
            MotionConverter()->GetMotionArea(area[0], area[1], area[2], area[3]);
    }
    *left = area[0];
    *right = area[1];
    *top = area[2];
    *bottom = area[3];
    return S_OK;
}

STDMETHODIMP CMotionDetectorFilter::GetPages(CAUUID* pages)
{
    return UPropertyPages::Name(pages, {CLSID_ColorPropertyPage, CLSID_ScalingPropertyPage,
                                        CLSID_VideoSizePropertyPage, CLSID_MotionDetectionPropertyPage});
}
