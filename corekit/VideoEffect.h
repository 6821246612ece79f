#pragma once

#include "corekit/Export.h"
#include "corekit/VideoProcessor.h"

class CVideoScaler;

// A picture effect: it either prepares the scaler that produces the frame (SetupVideoScaler) or
// rewrites a finished frame in place (Apply). Initialisation runs once per set of settings.
class COREKIT_API CVideoEffect : public CVideoProcessor
{
public:
    CVideoEffect() = default;
    CVideoEffect(const CVideoEffect&) = default;
    CVideoEffect& operator=(const CVideoEffect&) = default;
    ~CVideoEffect() override = default;

    void SetInputData(unsigned char* data) override { CVideoProcessor::SetInputData(data); }
    // Makes the next Apply initialise again.
    void ResetFlags() override { mInitialized = false; }
    virtual void SetupVideoScaler(CVideoScaler*) {}
    virtual void InitializeSelf() {}
    virtual void ApplySelf() {}

    void Initialize();
    void Apply();
    bool IsInitialized() const { return mInitialized; }

private:
    bool mInitialized = false;
};

// Grey scale needs no work of its own: the frame's scaler writes grey chroma with its colour flag off.
// It finds the luminance samples that its subclasses rewrite.
class COREKIT_API CGreyScaleVideoEffect : public CVideoEffect
{
public:
    void InitializeSelf() override;

    unsigned char GetYSampleBytes() const { return mYSampleBytes; }
    short GetYLineSize() const { return mYLineSize; }
    unsigned char GetYOffset() const { return mYOffset; }
    // Whether frames of the format have luminance samples to rewrite.
    static bool HasLuminance(EColorFormat format);

protected:
    unsigned char mYSampleBytes = 0;
    short mYLineSize = 0;
    unsigned char mYOffset = 0;
};

// Sepia: the grey chroma that the scaler writes with its colour flag off is tinted.
class COREKIT_API CSepiaVideoEffect : public CVideoEffect
{
public:
    void SetupVideoScaler(CVideoScaler* scaler) override;
};
