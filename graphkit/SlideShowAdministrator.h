#pragma once

// Slide shows: a list of pictures, each shown for its duration, with an optional sound track, played
// into the renderers or written to a video file with progress. The slides are handed to the stage at
// each build and must be added again before the next one.

#include "graphkit/AudioFileHandler.h"
#include "graphkit/DirectShowAdministrator.h"
#include "graphkit/SlideShowHandler.h"
#include "graphkit/VideoWriterAdministrator.h"

class CSlideShowInputFilters;

// The slide-show input stage of either administrator, with the slides and the sound track handed over;
// null, with nothing left built, when it cannot be built.
class GRAPHKIT_API USlideShowInput
{
public:
    static CSlideShowInputFilters* Create(CDirectShowGraph* graph, CSlideShowHandler& slides,
                                          const CAudioFileHandler& soundTrack);
};

class GRAPHKIT_API CSlideShowPlaybackAdministrator : public CDirectShowAdministrator,
                                                     public CSlideShowHandler,
                                                     public CAudioFileHandler
{
public:
    CSlideShowPlaybackAdministrator() = default;
    ~CSlideShowPlaybackAdministrator() override;

    bool CreateInputFilters() override;
    // The plain renderers.
    bool CreateOutputFilters() override;
};

class GRAPHKIT_API CSlideShowVideoWriterAdministrator : public CVideoWriterAdministrator,
                                                        public CSlideShowHandler,
                                                        public CAudioFileHandler,
                                                        public CWindowsProgressAction
{
public:
    CSlideShowVideoWriterAdministrator() = default;
    ~CSlideShowVideoWriterAdministrator() override;

    // The divisor of the progress: the longer of the slides and the sound track.
    void SetInputDuration(double seconds) { mInputDuration = seconds; }

    bool CreateInputFilters() override;
    // Always video; sound only with a sound-track file.
    void ConfigOutputFilters() override;

    char* GetText() override;
    // The written time over the input duration; 0 without one.
    double GetProgress() override;

protected:
    double mInputDuration = 0;
};
