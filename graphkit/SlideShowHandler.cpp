#include "graphkit/SlideShowHandler.h"

CSlideShowHandler::CSlideShowHandler(const CSlideShowHandler& other)
{
    *this = other;
}

CSlideShowHandler& CSlideShowHandler::operator=(const CSlideShowHandler& other)
{
    if (this == &other)
        return *this;
    ResetSlides();
    mSlideWidth = other.mSlideWidth;
    mSlideHeight = other.mSlideHeight;
    for (int i = 0; i < other.GetSlideCount(); ++i)
        mSlides.Add(new SSlide(*other.GetSlide(i)));
    return *this;
}

CSlideShowHandler::~CSlideShowHandler()
{
    ResetSlides();
}

void CSlideShowHandler::AddSlide(const char* path, double aspectRatio, double duration)
{
    mSlides.Add(new SSlide{path, aspectRatio, duration});
}

void CSlideShowHandler::ResetSlides()
{
    for (int i = 0; i < mSlides.GetItemCount(); ++i)
        delete static_cast<SSlide*>(mSlides.GetAt(i));
    mSlides.RemoveAll();
}

void CSlideShowHandler::CopySlideShowInfoTo(CSlideShowHandler* other)
{
    if (other && other != this)
    {
        other->SetSlideWidth(mSlideWidth);
        other->SetSlideHeight(mSlideHeight);
        // The records move: this handler is emptied right after.
        for (int i = 0; i < GetSlideCount(); ++i)
            other->mSlides.Add(mSlides.GetAt(i));
        mSlides.RemoveAll();
    }
    ResetSlides();
}
