#pragma once

// A video conversion job, the main program's document: the output type and file, the input file and the
// facts of the input.

#include "mediamodel/AudioWriter.h"
#include "mediamodel/VideoInput.h"

class MEDIAMODEL_API CConvertVideo : public CAudioWriter
{
    DECLARE_MODEL_CLASS(CConvertVideo)

public:
    CConvertVideo();
    CConvertVideo(const CConvertVideo& other) = default;
    ~CConvertVideo() override;
    int operator=(const CConvertVideo& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CPersistFile& GetInputFile() { return mInputFile; }
    const CPersistFile& GetInputFile() const { return mInputFile; }
    CVideoInput& GetVideoInput() { return mVideoInput; }
    const CVideoInput& GetVideoInput() const { return mVideoInput; }

protected:
    CPersistFile mInputFile;
    CVideoInput mVideoInput;
};
