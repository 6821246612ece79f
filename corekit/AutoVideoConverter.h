#pragma once

#include "corekit/Export.h"
#include "corekit/VideoConverter.h"
#include "corekit/VideoScaling.h"

// The converter that puts a picture of one aspect ratio into a frame of another: before its scalers are
// built it chooses the input and output rectangles from the fitting mode and the two aspect ratios.
class COREKIT_API CAutoVideoConverter : public CVideoConverter
{
public:
    CAutoVideoConverter() = default;
    CAutoVideoConverter(const CAutoVideoConverter& other) = default;
    CAutoVideoConverter& operator=(const CAutoVideoConverter& other) = default;
    ~CAutoVideoConverter() override = default;

    void SetVideoScaling(TVideoScaling scaling);
    void SetInputAspectRatio(double aspect);
    void SetOutputAspectRatio(double aspect);
    TVideoScaling GetVideoScaling() const { return mVideoScaling; }
    double GetInputAspectRatio() const { return mInputAspectRatio; }
    double GetOutputAspectRatio() const { return mOutputAspectRatio; }

    void Initialize() override;
    // Sets the input and output rectangles for the fitting mode; the settings stay otherwise as they are.
    virtual void ScaleToOutput();

    void ScaleToOutputScaleToFit();
    void ScaleToOutputPanScan();
    void ScaleToOutputLetterBox();

private:
    TVideoScaling mVideoScaling = VideoScalingLetterBox;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 4.0 / 3.0;
};
