#include "corekit/VideoEffect.h"

#include "corekit/VideoScaler.h"

void CVideoEffect::Initialize()
{
    if (mInitialized)
        return;
    InitializeSelf();
    mInitialized = true;
}

void CVideoEffect::Apply()
{
    Initialize();
    ApplySelf();
}

bool CGreyScaleVideoEffect::HasLuminance(EColorFormat format)
{
    return !IsRgbColor(format) && CVideoScaler::IsReadableColor(format);
}

void CGreyScaleVideoEffect::InitializeSelf()
{
    unsigned char u, v;
    CVideoScaler::GetYuvOffsets(mInputColor, mYOffset, u, v);
    mYSampleBytes = GetInputYBytePerPixel();
    mYLineSize = GetInputYLineSize();
}

void CSepiaVideoEffect::SetupVideoScaler(CVideoScaler* scaler)
{
    if (!scaler)
        return;
    scaler->SetGreyU(115);
    scaler->SetGreyV(151);
}
