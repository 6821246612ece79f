#pragma once

// A slide show written as a video: the conversion job's input file is the sound track and its input
// description the sound track's facts; the show owns a list of slides, each shown for the slide duration.
// The auto-duration flag (share the sound track's duration among the slides) is neither saved nor assigned:
// a loaded or assigned show keeps its own, a clone starts with it off; copy construction copies it.

#include "mediamodel/ConvertVideo.h"
#include "mediamodel/SlideInfo.h"

#include "corekit/PersistList.h"

class MEDIAMODEL_API CSlideShow : public CConvertVideo
{
    DECLARE_MODEL_CLASS(CSlideShow)

public:
    CSlideShow();
    CSlideShow(const CSlideShow& other);
    // The slides leave while the show is whole, so that whoever watches the list sees a whole show.
    ~CSlideShow() override;
    int operator=(const CSlideShow& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Off while the sound track's path is empty.
    MODEL_PROPERTY(AutoDuration, bool, mAutoDuration)
    // Seconds; a value not above 1/30 keeps the current one. A change sets every slide's duration.
    MODEL_PROPERTY(SlideDuration, double, mSlideDuration)

    // Appends the slide as it is; false, and nothing done, for a null slide or one the show holds.
    bool AddSlide(CSlideInfo* slide);
    // Gives the slide the show's slide duration and inserts it at the index (appended below 0 or beyond
    // the end); false as AddSlide.
    bool AddSlideAt(CSlideInfo* slide, int index);
    // The slide belongs to the caller again; it is not deleted.
    void RemoveSlide(CSlideInfo* slide);
    int GetSlideCount() const { return mSlides.GetItemCount(); }
    // Null outside the list.
    CSlideInfo* GetSlide(int index) const;
    int GetSlideIndex(const CSlideInfo* slide) const { return mSlides.GetIndex(slide); }
    CPersistList& GetSlides() { return mSlides; }
    const CPersistList& GetSlides() const { return mSlides; }

protected:
    bool mAutoDuration = false;
    double mSlideDuration = 3.0;
    CPersistList mSlides{true};
};
