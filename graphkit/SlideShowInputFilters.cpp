#include "graphkit/SlideShowInputFilters.h"

#include "graphkit/ComUtils.h"
#include "graphkit/FileInputFilters.h"

CSlideShowInputFilters::CSlideShowInputFilters(CDirectShowGraph* graph)
    : CInputStage(graph), mSlideShow(graph, "Slide Shows")
{
}

CSlideShowInputFilters::~CSlideShowInputFilters()
{
    CSlideShowInputFilters::Release();
}

bool CSlideShowInputFilters::CreateFilters()
{
    if (!mSlideShow.Create())
        return false;
    if (mAudioFile.IsEmpty())
        return true;
    graphkit::ReleaseAndDelete(mSoundTrack);
    mSoundTrack = UFiltersUtils::TestFileInputFilters(mGraph, mAudioFile, mAudioFileSplitterType,
                                                      VideoTypeNone, mAudioFileAudioType);
    return mSoundTrack != nullptr;
}

void CSlideShowInputFilters::Release()
{
    graphkit::ReleaseAndDelete(mSoundTrack);
    mSlideShow.Release();
}

CFilterPin* CSlideShowInputFilters::GetAudioPin()
{
    return mSoundTrack ? mSoundTrack->GetAudioPin() : nullptr;
}
