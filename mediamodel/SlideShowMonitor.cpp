#include "mediamodel/SlideShowMonitor.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelMonitor.h"

namespace
{
const double kDefaultSlideDuration = 3.0;
} // namespace

bool CSlideShowMonitor::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone)
    {
        UModelMonitor::Forget(mShow, a);
        UModelMonitor::Forget(mSlides, a);
        UModelMonitor::Forget(mAudioFile, a);
        UModelMonitor::Forget(mVideoInput, a);
    }
    return CListener::ListenToMessage(msg, a, b);
}

bool CSlideShowMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (sender != nullptr)
    {
        if (code == NotifyPersistFileFilePath && sender == mAudioFile)
        {
            UpdateAutoDuration();
            return true;
        }
        if (((code == NotifyAudioInputDuration || code == NotifyVideoInputDuration) &&
             sender == mVideoInput) ||
            ((code == NotifyListItemAdded || code == NotifyListItemRemoved) && sender == mSlides) ||
            (code == NotifySlideShowAutoDuration && sender == mShow))
            UpdateSlideDuration();
    }
    return CListener::Respond(code, sender, value1, value2);
}

void CSlideShowMonitor::SetSlideShow(CSlideShow* show)
{
    UModelMonitor::Watch(*this, mShow, show);
    SetSlides(show != nullptr ? &show->GetSlides() : nullptr);
    SetAudioFile(show != nullptr ? &show->GetInputFile() : nullptr);
    SetVideoInput(show != nullptr ? &show->GetVideoInput() : nullptr);
    Update();
}

void CSlideShowMonitor::SetSlides(CPersistList* slides)
{
    UModelMonitor::Watch(*this, mSlides, slides);
}

void CSlideShowMonitor::SetAudioFile(CPersistFile* file)
{
    UModelMonitor::Watch(*this, mAudioFile, file);
}

void CSlideShowMonitor::SetVideoInput(CVideoInput* videoInput)
{
    UModelMonitor::Watch(*this, mVideoInput, videoInput);
}

void CSlideShowMonitor::Update()
{
    UpdateAutoDuration();
}

void CSlideShowMonitor::UpdateAutoDuration()
{
    if (mShow != nullptr)
        mShow->SetAutoDuration(mShow->GetAutoDuration());
}

void CSlideShowMonitor::UpdateSlideDuration()
{
    if (mShow == nullptr)
        return;
    if (mShow->GetAutoDuration())
    {
        const int count = mShow->GetSlideCount();
        const CVideoInput& soundTrack = mVideoInput != nullptr ? *mVideoInput : mShow->GetVideoInput();
        if (count > 0)
            mShow->SetSlideDuration(soundTrack.GetDuration() / count);
        else
            mShow->SetSlideDuration(kDefaultSlideDuration);
    }
    else if (mShow->GetSlideDuration() == 0.0)
        mShow->SetSlideDuration(kDefaultSlideDuration);
}
