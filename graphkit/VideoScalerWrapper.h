#pragma once

// The system's colour converter as the graphs' "Video Scaler": output size, the two aspect ratios and the
// scaling mode, handed to its IVideoSizeSettings at Create (and again by ApplySettings once the input is
// connected). An aspect ratio of 0 takes the stream's (input) or the input's (output).

#include "graphkit/InOutFilter.h"

#include "corekit/VideoScaling.h"

struct IVideoSizeSettings;

class GRAPHKIT_API CVideoScalerWrapper : public CInOutFilter
{
public:
    CVideoScalerWrapper(CDirectShowGraph* graph, const char* name);
    ~CVideoScalerWrapper() override;

    void SetAutoSize(bool autoSize) { mAutoSize = autoSize; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetInputAspectRatio(double aspectRatio) { mInputAspectRatio = aspectRatio; }
    void SetOutputAspectRatio(double aspectRatio) { mOutputAspectRatio = aspectRatio; }
    void SetVideoScaling(LONG scaling) { mVideoScaling = scaling; }

    bool Create() override;
    void Release() override;
    // The stored size, aspect ratios and scaling, or automatic size and aspects when the width or the
    // height is 0; the stored auto-size flag is not used. Nothing before Create.
    void ApplySettings();

protected:
    IVideoSizeSettings* mSizeSettings = nullptr;
    bool mAutoSize = false;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 4.0 / 3.0;
    LONG mVideoScaling = VideoScalingScaleToFit;
};
