#pragma once

#include "winkit/BitmapFeeder.h"
#include "winkit/Export.h"

#include "corekit/AutoVideoConverter.h"
#include "corekit/PointerList.h"

#include <string>

// One still picture of a slide show.
struct SSlideFile
{
    std::string path;
    double duration = 0;    // seconds the slide is shown
    double aspectRatio = 0; // width / height of the picture as shown; 0: its own pixels'
};

// Turns a list of still pictures into frames of the feeder's size and colour, each letter-boxed to the
// output aspect ratio, and places each slide on the show's timeline.
class WINKIT_API CSlideShowFeeder : public CBitmapFeeder
{
public:
    CSlideShowFeeder();
    ~CSlideShowFeeder() override;

    void Reset();
    void AddFile(const char* path, double duration, double aspectRatio);
    int GetFileCount() const;
    // Null outside the list; the record stays the feeder's.
    SSlideFile* GetFile(int index) const;
    void SetAspectRatio(double aspectRatio) { mAspectRatio = aspectRatio; }
    double GetAspectRatio() const { return mAspectRatio; }
    // The sum of the durations of the slides before the index.
    double GetStartTime(int index) const;
    // Draws the slide into the feeder's buffer; start and end are set once the index names a slide, also
    // when its picture cannot be read.
    bool Render(int index, double& start, double& end);

protected:
    CPointerList mSlides;
    double mAspectRatio = 4.0 / 3.0;
    CAutoVideoConverter mConverter;
};
