#include "graphkit/AudioFileHandler.h"

void CAudioFileHandler::CopyAudioInfoTo(CAudioFileHandler* other) const
{
    if (!other)
        return;
    other->SetAudioFile(mAudioFile);
    other->SetAudioFileSplitterType(mAudioFileSplitterType);
    other->SetAudioFileAudioType(mAudioFileAudioType);
}
