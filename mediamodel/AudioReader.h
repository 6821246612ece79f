#pragma once

// One item of a batch: the input file, the facts of the input and the output file.

#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoInput.h"

class MEDIAMODEL_API CAudioReader : public CPersistObject
{
    DECLARE_MODEL_CLASS(CAudioReader)

public:
    CAudioReader();
    CAudioReader(const CAudioReader& other) = default;
    ~CAudioReader() override;
    int operator=(const CAudioReader& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CPersistFile& GetInputFile() { return mInputFile; }
    const CPersistFile& GetInputFile() const { return mInputFile; }
    CVideoInput& GetVideoInput() { return mVideoInput; }
    const CVideoInput& GetVideoInput() const { return mVideoInput; }
    CPersistFile& GetOutputFile() { return mOutputFile; }
    const CPersistFile& GetOutputFile() const { return mOutputFile; }

protected:
    CPersistFile mInputFile;
    CVideoInput mVideoInput;
    CPersistFile mOutputFile;
};
