/*
 * Exposes a video converter's input rectangle, output rectangle and target size over COM, and
 * keeps the rectangles across format changes. The settings live in the converter made by
 * CreateConverter; the generated Set and Get methods only forward to it. SetConverterFormat saves
 * the rectangle of the side concerned, lets the base class apply the new format, and puts the
 * rectangle back if it still fits.
 */
#include "filters/effectfilters/VideoScalerFilter.h"

#include "filters/common/PropertyPages.h"

#include "filters/effectfilters/effectfilters.h"

#include "corekit/VideoConverter.h"

#include <new>

CUnknown* CALLBACK CVideoScalerFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    return Created(new (std::nothrow) CVideoScalerFilter(outer), result);
}

CVideoScalerFilter::CVideoScalerFilter(LPUNKNOWN outer)
    : CConverterFilter(nullptr, outer, CLSID_VideoScalerFilter)
{
}

CVideoScalerFilter::~CVideoScalerFilter()
{
    delete mConverter;
    // Leaves no dangling pointer for the base destructors, which run next.
    mConverter = nullptr;
}

STDMETHODIMP CVideoScalerFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IVideoScalerSettings)
        return GetInterface(static_cast<IVideoScalerSettings*>(this), object);
    // Answered here because this class implements GetPages itself, at the end of the file.
    if (iid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    return CConverterFilter::NonDelegatingQueryInterface(iid, object);
}

void CVideoScalerFilter::CreateConverter()
{
    delete mConverter;
    // Null after a failed allocation; SetConverterFormat and the settings methods check for that.
    mConverter = new (std::nothrow) CVideoConverter;
}

void CVideoScalerFilter::SetConverterFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type)
{
    // With no converter there is no rectangle to keep, so the base class does all the work.
    if (!mConverter)
        return CConverterFilter::SetConverterFormat(direction, type);
    CVideoConverter& converter = *mConverter;
    if (direction == PINDIR_INPUT)
    {
        // Read before the base call, since applying a format may replace these values.
        const unsigned short x = converter.GetInputX(), y = converter.GetInputY();
        const unsigned short width = converter.GetInputWidth(), height = converter.GetInputHeight();
        CConverterFilter::SetConverterFormat(direction, type);
        // A zero width or height means there is no rectangle to restore. The sums are computed as
        // int, so 65000 + 1000 gives 66000 and does not wrap. Touching the edge is allowed: x 100
        // with width 540 fits a picture 640 wide, but not one 320 wide, where the values left by
        // the base call stand.
        if (width != 0 && height != 0 && x + width <= converter.GetOriginalWidth() &&
            y + height <= converter.GetOriginalHeight())
        {
            converter.SetInputX(x);
            converter.SetInputY(y);
            converter.SetInputWidth(width);
            converter.SetInputHeight(height);
        }
        return;
    }
    // The same for the output side, measured against the target size instead of the original size.
    const unsigned short x = converter.GetOutputX(), y = converter.GetOutputY();
    const unsigned short width = converter.GetOutputWidth(), height = converter.GetOutputHeight();
    CConverterFilter::SetConverterFormat(direction, type);
    if (width != 0 && height != 0 && x + width <= converter.GetTargetWidth() &&
        y + height <= converter.GetTargetHeight())
    {
        converter.SetOutputX(x);
        converter.SetOutputY(y);
        converter.SetOutputWidth(width);
        converter.SetOutputHeight(height);
    }
}

// Each setting passes to the converter and back; nothing while there is none.
#define SCALER_SETTING(name)                                                                                 \
    STDMETHODIMP CVideoScalerFilter::Set##name(WORD value)                                                   \
    {                                                                                                        \
        if (mConverter)                                                                                      \
            mConverter->Set##name(value);                                                                    \
        return S_OK;                                                                                         \
    }                                                                                                        \
    STDMETHODIMP CVideoScalerFilter::Get##name(WORD* value)                                                  \
    {                                                                                                        \
        if (!value)                                                                                          \
            return E_POINTER;                                                                                \
        if (mConverter)                                                                                      \
            *value = mConverter->Get##name();                                                                \
        return S_OK;                                                                                         \
    }
// Each line defines a pair, here SetInputX and GetInputX, and needs converter methods of the same
// names. The value is passed on without a range check. A getter rejects a null pointer, but
// without a converter it returns S_OK and leaves the caller's value unchanged.
SCALER_SETTING(InputX)
SCALER_SETTING(InputY)
SCALER_SETTING(InputWidth)
SCALER_SETTING(InputHeight)
SCALER_SETTING(OutputX)
SCALER_SETTING(OutputY)
SCALER_SETTING(OutputWidth)
SCALER_SETTING(OutputHeight)
SCALER_SETTING(TargetWidth)
SCALER_SETTING(TargetHeight)
#undef SCALER_SETTING

STDMETHODIMP CVideoScalerFilter::GetPages(CAUUID* pages)
{
    // Rectangles and target size are edited on the second page, so the scaling and video size
    // pages are not listed.
    return UPropertyPages::Name(pages, {CLSID_ColorPropertyPage, CLSID_VideoSpecifyPropertyPage});
}
