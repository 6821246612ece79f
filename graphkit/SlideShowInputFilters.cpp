#include "graphkit/SlideShowInputFilters.h"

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
    if (mSoundTrack)
    {
        mSoundTrack->Release();
        delete mSoundTrack;
    }
    mSoundTrack = UFiltersUtils::TestFileInputFilters(mGraph, mAudioFile, mAudioFileSplitterType,
                                                      VideoTypeNone, mAudioFileAudioType);
    return mSoundTrack != nullptr;
}

void CSlideShowInputFilters::Release()
{
    if (mSoundTrack)
    {
        mSoundTrack->Release();
        delete mSoundTrack;
        mSoundTrack = nullptr;
    }
    mSlideShow.Release();
}

CFilterPin* CSlideShowInputFilters::GetAudioPin()
{
    return mSoundTrack ? mSoundTrack->GetAudioPin() : nullptr;
}
