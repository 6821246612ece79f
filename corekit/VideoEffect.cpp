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
    switch (format)
    {
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        case ColorLuminance:
            return true;
        default:
            return false;
    }
}

void CGreyScaleVideoEffect::InitializeSelf()
{
    mYOffset = mInputColor == ColorAyuv || mInputColor == ColorUyvy ? 1 : 0;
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
