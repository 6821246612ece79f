#pragma once

// The video writers. The AVI stage sizes the video ("Video Scaler": a size of its own, or an aspect
// change under pan and scan or letter box), puts it on the frame rate ("Pulse Regulator"), encodes it
// (with the "RGB Converter" and "Video Scaler" tried in between when the encoder refuses it) and muxes it
// with the sound of the audio stage into the "File Writer". The Windows Media stage hands both streams
// to the "WMV Writer", whose profile decides size, rate and encoding.

#include "graphkit/AudioOutputFilter.h"

#include "corekit/VideoScaling.h"

#include <vector>

class CInOutFilter;
class CPulseRegulatorWrapper;
class CRgbConverterFilter;

class GRAPHKIT_API CVideoOutputFilter : public CAudioOutputFilter
{
public:
    explicit CVideoOutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    ~CVideoOutputFilter() override;

    // The scaler and the regulator where the settings ask for them.
    bool MakeFilters() override;
    // The encoder's quality and the writer's file, the chain, then the scaler and the regulator.
    bool CreateFilters() override;
    void Release() override;
    void Disconnect() override;
    // The video through the prepared steps to the encoder and the mux (it must connect), the sound where
    // it can, then the writer.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;

    virtual void ConfigureScaler();
    virtual bool ConnectVideo(CFilterPin* pin);
    // The encoder's input to the pin directly, else through the converter and the scaler in turn.
    virtual bool ConnectVideoEncoder(CFilterPin* pin);
    virtual CFilterPin* PrepareVideo(CFilterPin* pin);
    virtual CFilterPin* InsertScaler(CFilterPin* pin);
    virtual CFilterPin* InsertPulseRegulator(CFilterPin* pin);

    void SetUseInputSize(bool use) { mUseInputSize = use; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetUseInputFrameRate(bool use) { mUseInputFrameRate = use; }
    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }
    void SetInputAspectRatio(double aspectRatio) { mInputAspectRatio = aspectRatio; }
    void SetOutputAspectRatio(double aspectRatio) { mOutputAspectRatio = aspectRatio; }
    void SetScaling(TVideoScaling scaling) { mScaling = scaling; }
    void SetEncoderQuality(unsigned char quality) { mEncoderQuality = quality; }
    void SetRegulateTimecode(bool regulate) { mRegulateTimecode = regulate; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }

    CVideoScalerWrapper* GetVideoScaler() const { return mVideoScaler; }
    CPulseRegulatorWrapper* GetPulseRegulator() const { return mPulseRegulator; }
    CRgbConverterFilter* GetRgbConverter() const { return mRgbConverter; }

protected:
    // The pin through the filters in turn to the encoder, each filter created anew; undone when a link
    // fails.
    bool ConnectThrough(CFilterPin* pin, const std::vector<CInOutFilter*>& chain);

    CVideoScalerWrapper* mVideoScaler = nullptr;
    CPulseRegulatorWrapper* mPulseRegulator = nullptr;
    CRgbConverterFilter* mRgbConverter = nullptr;
    bool mUseInputSize = false;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    bool mUseInputFrameRate = false;
    double mFrameRate = 0;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 4.0 / 3.0;
    TVideoScaling mScaling = VideoScalingLetterBox;
    unsigned char mEncoderQuality = 50;
    bool mRegulateTimecode = false;
};

class GRAPHKIT_API CAviVideoOutputFilter : public CVideoOutputFilter
{
public:
    explicit CAviVideoOutputFilter(CDirectShowGraph* graph) : CVideoOutputFilter(graph) {}

    // No video encoder for a type without one: the video is written as it comes.
    void SetVideoType(EVideoType type) { mVideoType = type; }
    void SetAudioType(EAudioType type) { mAudioType = type; }

    // The video steps, then the encoders of the two types, "Avi Mux" and the "File Writer".
    bool MakeFilters() override;
    // The mux's.
    bool GetPosition(double& seconds) override;

protected:
    EVideoType mVideoType = VideoTypeIndeo51;
    EAudioType mAudioType = AudioTypePcm;
};

class GRAPHKIT_API CWmvVideoOutputFilter : public CVideoOutputFilter
{
public:
    explicit CWmvVideoOutputFilter(CDirectShowGraph* graph) : CVideoOutputFilter(graph) {}

    // The "WMV Writer" alone, with video, the sound when the graph has it, and the profile.
    bool MakeFilters() override;
    // Both streams as they come to the writer's inputs; the video's connection is the result.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;
    bool GetPosition(double& seconds) override;
};
