#pragma once

// Keeps a slide show's slide duration in line with its sound track and its slide count: with auto
// duration on, the sound track's duration is shared equally among the slides.

#include "mediamodel/SlideShow.h"

#include "corekit/Listener.h"

class MEDIAMODEL_API CSlideShowMonitor : public CListener
{
public:
    CSlideShowMonitor() = default;
    // A copy watches what the other does.
    CSlideShowMonitor(const CSlideShowMonitor& other) = default;
    CSlideShowMonitor& operator=(const CSlideShowMonitor& other) = default;
    ~CSlideShowMonitor() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // NotifyPersistFileFilePath from the sound track: UpdateAutoDuration (true). The input description's
    // duration (either setter's code), the slide list's additions and removals and the show's auto
    // duration: UpdateSlideDuration.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

    // Watches the show, its slides, its sound track and its input description, then updates.
    void SetSlideShow(CSlideShow* show);
    void SetSlides(CPersistList* slides);
    void SetAudioFile(CPersistFile* file);
    void SetVideoInput(CVideoInput* videoInput);

    void Update();
    // The show's auto duration set again, so that it goes off while the sound track has no path.
    void UpdateAutoDuration();
    // Auto duration on: the sound track's duration over the slide count (3 seconds without slides); off:
    // 3 seconds when the slide duration is 0.
    void UpdateSlideDuration();

protected:
    CSlideShow* mShow = nullptr;
    CPersistList* mSlides = nullptr;
    CPersistFile* mAudioFile = nullptr;
    CVideoInput* mVideoInput = nullptr;
};
