#include "corekit/AutoVideoConverter.h"

#include "corekit/AspectRatioConverter.h"

void CAutoVideoConverter::SetVideoScaling(TVideoScaling scaling)
{
    if (scaling != mVideoScaling)
    {
        mVideoScaling = scaling;
        Reset();
    }
}

void CAutoVideoConverter::SetInputAspectRatio(double aspect)
{
    if (aspect != mInputAspectRatio)
    {
        mInputAspectRatio = aspect;
        Reset();
    }
}

void CAutoVideoConverter::SetOutputAspectRatio(double aspect)
{
    if (aspect != mOutputAspectRatio)
    {
        mOutputAspectRatio = aspect;
        Reset();
    }
}

void CAutoVideoConverter::Initialize()
{
    ScaleToOutput();
    CVideoConverter::Initialize();
}

void CAutoVideoConverter::ScaleToOutput()
{
    if (mVideoScaling == VideoScalingScaleToFit || mInputAspectRatio == mOutputAspectRatio)
        ScaleToOutputScaleToFit();
    else if (mVideoScaling == VideoScalingPanScan)
        ScaleToOutputPanScan();
    else
        ScaleToOutputLetterBox();
}

void CAutoVideoConverter::ScaleToOutputScaleToFit()
{
    mInputX = 0;
    mInputY = 0;
    mInputWidth = mOriginalWidth;
    mInputHeight = mOriginalHeight;
    mOutputX = 0;
    mOutputY = 0;
    mOutputWidth = mTargetWidth;
    mOutputHeight = mTargetHeight;
}

void CAutoVideoConverter::ScaleToOutputPanScan()
{
    CAspectRatioConverter fitting;
    fitting.SetOriginalRect(mInputAspectRatio, mOriginalWidth, mOriginalHeight);
    fitting.SetTargetRect(mOutputAspectRatio, mTargetWidth, mTargetHeight);
    // Without a frame on either side the area stays empty and nothing is drawn.
    CArea input;
    fitting.GetPanScanInputRect(input);
    mInputX = input.GetLeft();
    mInputY = input.GetTop();
    mInputWidth = input.GetWidth();
    mInputHeight = input.GetHeight();
    mOutputX = 0;
    mOutputY = 0;
    mOutputWidth = mTargetWidth;
    mOutputHeight = mTargetHeight;
}

void CAutoVideoConverter::ScaleToOutputLetterBox()
{
    CAspectRatioConverter fitting;
    fitting.SetOriginalRect(mInputAspectRatio, mOriginalWidth, mOriginalHeight);
    fitting.SetTargetRect(mOutputAspectRatio, mTargetWidth, mTargetHeight);
    CArea output;
    fitting.GetLetterBoxOutputRect(output);
    mInputX = 0;
    mInputY = 0;
    mInputWidth = mOriginalWidth;
    mInputHeight = mOriginalHeight;
    // The scaler blacks everything of the target outside this rectangle.
    mOutputX = output.GetLeft();
    mOutputY = output.GetTop();
    mOutputWidth = output.GetWidth();
    mOutputHeight = output.GetHeight();
}
