#pragma once

// The video effect filter's converter: fits the picture as the automatic converter does and renders it
// in grey, sepia, sculpture or line art. The effects work on luminance, so RGB input goes through a UYVY
// bridge where the effect is applied between the two scalers.

#include "corekit/AutoVideoConverter.h"

#include <vector>

class CVideoEffect;
class CVideoScaler;

class CEffectVideoConverter : public CAutoVideoConverter
{
public:
    enum : int
    {
        EffectNone = 0,
        EffectGreyScale = 100,
        EffectSepia = 101,
        EffectLineArt = 200,
        EffectSculpture = 201
    };

    CEffectVideoConverter() = default;
    CEffectVideoConverter(const CEffectVideoConverter&) = delete;
    CEffectVideoConverter& operator=(const CEffectVideoConverter&) = delete;
    ~CEffectVideoConverter() override;

    // A new code starts the converter afresh: the scalers lose the last effect's grey and tint.
    void SetVideoEffect(int effect);
    int GetVideoEffect() const { return mEffect; }
    // The effect of the code, made at the next Convert; none for grey scale, which the scalers do alone.
    CVideoEffect* GetEffect() const { return mEffectObject; }

    void Reset() override;
    bool Convert(unsigned char* input, unsigned char* output, double time) override;
    void Initialize() override;
    bool NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height) override;
    void InitializeScalers() override;
    void ScaleWithBridge(unsigned char* input, unsigned char* output) override;
    // The effect is applied to a copy of the input: the frame belongs to the upstream filter.
    void ScaleWithoutBridge(unsigned char* input, unsigned char* output) override;

private:
    // Grey scale, sepia, sculpture or line art: the scalers write grey.
    bool IsGrey() const;
    // The effect takes the frame that the scaler reads, with its colour, size and lines.
    void ApplyEffect(const CVideoScaler* scaler, unsigned char* frame);

    int mEffect = EffectNone;
    CVideoEffect* mEffectObject = nullptr;
    std::vector<unsigned char> mCopy;
};
