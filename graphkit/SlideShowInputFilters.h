#pragma once

// The input of a slide show: the still-pictures source for the video and, when a sound-track file is set,
// the file stage of that file for the sound.

#include "graphkit/AudioFileHandler.h"
#include "graphkit/InputStage.h"
#include "graphkit/SlideShowFilter.h"

class CFileInputFilters;

class GRAPHKIT_API CSlideShowInputFilters : public CInputStage, public CAudioFileHandler
{
public:
    explicit CSlideShowInputFilters(CDirectShowGraph* graph);
    ~CSlideShowInputFilters() override;

    void SetSlideWidth(unsigned short width) { mSlideShow.SetSlideWidth(width); }
    void SetSlideHeight(unsigned short height) { mSlideShow.SetSlideHeight(height); }
    void AddSlide(const char* path, double aspectRatio, double duration)
    {
        mSlideShow.AddSlide(path, aspectRatio, duration);
    }

    bool MakeFilters() override { return true; }
    // The slide show, then a new sound-track stage built for the sound alone.
    bool CreateFilters() override;
    void Release() override;
    CFilterPin* GetVideoPin() override { return mSlideShow.GetOutputPin(); }
    CFilterPin* GetAudioPin() override;
    bool ConnectFilters() override { return true; }

    CSlideShowFilter& GetSlideShow() { return mSlideShow; }
    CFileInputFilters* GetSoundTrack() const { return mSoundTrack; }

protected:
    CSlideShowFilter mSlideShow;
    CFileInputFilters* mSoundTrack = nullptr;
};
