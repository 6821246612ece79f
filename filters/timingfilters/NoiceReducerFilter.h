#pragma once

// The noise reducer: removes single-pixel impulse noise from the luminance of every frame, in place,
// within the target rectangle of the video type.

#include "filters/timingfilters/InPlaceFilter.h"

#include "corekit/NoiceReducer.h"

class CNoiceReducerFilter : public CAcceptAllInPlaceFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    // The type's frame geometry becomes the reducer's, for either pin.
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    // A type the sample carries first; a sample shorter than its frame passes unchanged.
    HRESULT Transform(IMediaSample* sample) override;

    const CNoiceReducer& GetReducer() const { return mReducer; }

protected:
    // The in-place filter's own pins: nothing is held.
    BOOL CreatePins() override;

private:
    CNoiceReducerFilter(LPUNKNOWN outer, HRESULT* result);

    // A video-info type's target rectangle of its bitmap, or the whole bitmap; other types change nothing.
    void ApplyType(const AM_MEDIA_TYPE& type);

    CNoiceReducer mReducer;
    // The bytes of a whole frame of the geometry.
    ULONG mFrameSize = 0;
};
