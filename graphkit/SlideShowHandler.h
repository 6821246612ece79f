#pragma once

// The slides of a slide show, in showing order, with the frame size of the show. The slide-show source
// wrapper and the slide-show administrators derive from it and hand the slides on to each other.

#include "graphkit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/String.h"

// One picture of a slide show.
struct SSlide
{
    CString path;
    double aspectRatio; // the picture's aspect; 0: its own
    double duration;    // seconds it is shown
};

class GRAPHKIT_API CSlideShowHandler
{
public:
    CSlideShowHandler() = default;
    // A copy holds copies of the slides.
    CSlideShowHandler(const CSlideShowHandler& other);
    CSlideShowHandler& operator=(const CSlideShowHandler& other);
    virtual ~CSlideShowHandler();

    void SetSlideWidth(unsigned short width) { mSlideWidth = width; }
    void SetSlideHeight(unsigned short height) { mSlideHeight = height; }
    unsigned short GetSlideWidth() const { return mSlideWidth; }
    unsigned short GetSlideHeight() const { return mSlideHeight; }

    void AddSlide(const char* path, double aspectRatio, double duration);
    void ResetSlides();
    int GetSlideCount() const { return mSlides.GetItemCount(); }
    // Borrowed; null out of range.
    const SSlide* GetSlide(int index) const { return static_cast<const SSlide*>(mSlides.GetAt(index)); }

    // The size and the slides, appended in order, go to the other handler (null is ignored); this one is
    // left without slides either way.
    void CopySlideShowInfoTo(CSlideShowHandler* other);

protected:
    CPointerList mSlides; // of SSlide, owned
    unsigned short mSlideWidth = 320;
    unsigned short mSlideHeight = 240;
};
