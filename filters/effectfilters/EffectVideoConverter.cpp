#include "filters/effectfilters/EffectVideoConverter.h"

#include "corekit/SculptureVideoEffect.h"
#include "corekit/VideoEffect.h"
#include "corekit/VideoScaler.h"

#include <new>

CEffectVideoConverter::~CEffectVideoConverter()
{
    delete mEffectObject;
}

bool CEffectVideoConverter::IsGrey() const
{
    return mEffect == EffectGreyScale || mEffect == EffectSepia || mEffect == EffectLineArt ||
           mEffect == EffectSculpture;
}

void CEffectVideoConverter::SetVideoEffect(int effect)
{
    if (effect == mEffect)
        return;
    mEffect = effect;
    Reset();
}

void CEffectVideoConverter::Reset()
{
    CAutoVideoConverter::Reset();
    delete mEffectObject;
    mEffectObject = nullptr;
}

bool CEffectVideoConverter::Convert(unsigned char* input, unsigned char* output, double time)
{
    if (!mEffectObject)
    {
        switch (mEffect)
        {
            case EffectSepia:
                mEffectObject = new (std::nothrow) CSepiaVideoEffect;
                break;
            case EffectSculpture:
                mEffectObject = new (std::nothrow) CSculptureVideoEffect;
                break;
            case EffectLineArt:
                mEffectObject = new (std::nothrow) CLineArtVideoEffect;
                break;
            default:
                break;
        }
    }
    return CAutoVideoConverter::Convert(input, output, time);
}

void CEffectVideoConverter::Initialize()
{
    CAutoVideoConverter::Initialize();
    if (!mEffectObject)
        return;
    mEffectObject->SetupVideoScaler(mFirstScaler);
    if (mSecondScaler)
        mEffectObject->SetupVideoScaler(mSecondScaler);
}

bool CEffectVideoConverter::NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height)
{
    const bool bridge = CAutoVideoConverter::NeedBridge(format, width, height);
    const bool rgb = mInputColor == ColorRgb555 || mInputColor == ColorRgb565 || mInputColor == ColorRgb24 ||
                     mInputColor == ColorRgba32 || mInputColor == ColorRgb32;
    if (!IsGrey() || !rgb)
        return bridge;
    format = ColorUyvy;
    if (!bridge)
    {
        width = mTargetWidth;
        height = mTargetHeight;
    }
    return true;
}

void CEffectVideoConverter::InitializeScalers()
{
    CAutoVideoConverter::InitializeScalers();
    if (!IsGrey())
        return;
    if (mFirstScaler)
        mFirstScaler->SetColor(false);
    if (mSecondScaler)
        mSecondScaler->SetColor(false);
}

void CEffectVideoConverter::ApplyEffect(const CVideoScaler* scaler, unsigned char* frame)
{
    mEffectObject->SetInputColor(scaler->GetInputColor());
    mEffectObject->SetOriginalWidth(scaler->GetOriginalWidth());
    mEffectObject->SetOriginalHeight(scaler->GetOriginalHeight());
    mEffectObject->SetInputImageWidth(scaler->GetInputImageWidth());
    mEffectObject->SetInputImageHeight(scaler->GetInputImageHeight());
    mEffectObject->SetInputData(frame);
    mEffectObject->Apply();
}

void CEffectVideoConverter::ScaleWithBridge(unsigned char* input, unsigned char* output)
{
    mFirstScaler->SetInputData(input);
    mFirstScaler->Scale();
    if (mEffectObject)
        ApplyEffect(mSecondScaler ? mSecondScaler : mFirstScaler, mBridgeBuffer);
    mSecondScaler->SetOutputData(output);
    mSecondScaler->Scale();
}

void CEffectVideoConverter::ScaleWithoutBridge(unsigned char* input, unsigned char* output)
{
    if (mEffectObject)
    {
        const ULONG size = GetBufferSize(mInputColor, mInputImageWidth ? mInputImageWidth : mOriginalWidth,
                                         mInputImageHeight ? mInputImageHeight : mOriginalHeight);
        mCopy.assign(input, input + size);
        ApplyEffect(mFirstScaler, mCopy.data());
        input = mCopy.data();
    }
    CAutoVideoConverter::ScaleWithoutBridge(input, output);
}
