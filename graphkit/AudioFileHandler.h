#pragma once

// The sound track of a slide show: a file with its container and its audio decoder.

#include "graphkit/Export.h"

#include "mediamodel/MediaTypes.h"
#include "ui/afx/String.h"

class GRAPHKIT_API CAudioFileHandler
{
public:
    CAudioFileHandler() = default;
    virtual ~CAudioFileHandler() = default;

    void SetAudioFile(const char* path) { mAudioFile = path; }
    void SetAudioFileSplitterType(ESplitterType type) { mAudioFileSplitterType = type; }
    void SetAudioFileAudioType(EAudioType type) { mAudioFileAudioType = type; }
    const CString& GetAudioFile() const { return mAudioFile; }
    ESplitterType GetAudioFileSplitterType() const { return mAudioFileSplitterType; }
    EAudioType GetAudioFileAudioType() const { return mAudioFileAudioType; }

    // The file, container and decoder into the other handler; null is ignored.
    void CopyAudioInfoTo(CAudioFileHandler* other) const;

protected:
    CString mAudioFile;
    ESplitterType mAudioFileSplitterType = SplitterTypeNone;
    EAudioType mAudioFileAudioType = static_cast<EAudioType>(1);
};
