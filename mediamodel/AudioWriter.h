#pragma once

// The base of every job that writes a file: the output type and the output file.

#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoType.h"

class MEDIAMODEL_API CAudioWriter : public CPersistObject
{
    DECLARE_MODEL_CLASS(CAudioWriter)

public:
    CAudioWriter();
    CAudioWriter(const CAudioWriter& other) = default;
    ~CAudioWriter() override;
    int operator=(const CAudioWriter& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The one output type, as a video type or as its audio side.
    CVideoType& GetVideoType() { return mOutputType; }
    const CVideoType& GetVideoType() const { return mOutputType; }
    CAudioType& GetAudioType() { return mOutputType; }
    const CAudioType& GetAudioType() const { return mOutputType; }
    CPersistFile& GetOutputFile() { return mOutputFile; }
    const CPersistFile& GetOutputFile() const { return mOutputFile; }

protected:
    CVideoType mOutputType;
    CPersistFile mOutputFile;
};
