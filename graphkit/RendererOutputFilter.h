#pragma once

// The playback outputs: the video in the "Video" renderer (through a "Video Scaler" where the renderer
// does not take it as it is) and the sound in the "Audio" renderer. The adjusted stage shows the video
// at a size of its own with the aspect handling of the scaler.

#include "graphkit/OutputFilter.h"

#include "corekit/VideoScaling.h"

class CAudioRendererFilter;
class CVideoRendererFilter;
class CVideoScalerWrapper;

class GRAPHKIT_API CRendererOutputFilter : public COutputFilter
{
public:
    explicit CRendererOutputFilter(CDirectShowGraph* graph) : COutputFilter(graph) {}
    ~CRendererOutputFilter() override;

    bool MakeFilters() override;
    // True when either renderer could be created.
    bool CreateFilters() override;
    void Release() override;
    // True when the video or the sound could be connected.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;
    void Disconnect() override;

    CVideoRendererFilter* GetVideoRenderer() const { return mVideoRenderer; }
    CAudioRendererFilter* GetAudioRenderer() const { return mAudioRenderer; }
    CVideoScalerWrapper* GetPreviewScaler() const { return mPreviewScaler; }

protected:
    // The audio pin to the audio renderer.
    bool ConnectAudioRenderer(CFilterPin* audio);

    CVideoScalerWrapper* mPreviewScaler = nullptr;
    CVideoRendererFilter* mVideoRenderer = nullptr;
    CAudioRendererFilter* mAudioRenderer = nullptr;
};

class GRAPHKIT_API CAdjustedRendererOutputFilter : public CRendererOutputFilter
{
public:
    explicit CAdjustedRendererOutputFilter(CDirectShowGraph* graph) : CRendererOutputFilter(graph) {}

    // 0 for either side shows the video as delivered.
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetInputAspectRatio(double aspectRatio) { mInputAspectRatio = aspectRatio; }
    void SetOutputAspectRatio(double aspectRatio) { mOutputAspectRatio = aspectRatio; }
    void SetScaling(TVideoScaling scaling) { mScaling = scaling; }

    // With a size, the video always through the scaler, set to the size and aspects once its input is
    // connected.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;

protected:
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 16.0 / 9.0;
    TVideoScaling mScaling = VideoScalingScaleToFit;
};
