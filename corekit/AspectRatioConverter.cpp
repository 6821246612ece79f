#include "corekit/AspectRatioConverter.h"

#include "corekit/MathUtils.h"

#include <cmath>

namespace
{
bool IsKnownAspect(double aspect)
{
    return std::isfinite(aspect) && aspect > 0.0;
}

unsigned short RoundToPixels(double value)
{
    return static_cast<unsigned short>(UMathUtils::Round(value));
}

// One direction of the inclusive rectangles: factor is the share of the input frame that the output
// frame shows along this direction, centre the area of interest's centre.
void FitInclusive(double factor, unsigned short inputSize, unsigned short targetSize, unsigned short centre,
                  unsigned short& inputStart, unsigned short& inputLength, unsigned short& outputStart,
                  unsigned short& outputLength)
{
    if (factor > 1.0)
    {
        inputStart = 0;
        inputLength = inputSize;
        outputLength = RoundToPixels(targetSize / factor);
        outputStart = static_cast<unsigned short>((targetSize - outputLength) / 2);
        return;
    }
    outputStart = 0;
    outputLength = targetSize;
    inputLength = RoundToPixels(factor * inputSize);
    const int half = inputLength / 2;
    if (centre + half < inputSize)
        inputStart = static_cast<unsigned short>(centre >= half ? centre - half : 0);
    else
        inputStart = static_cast<unsigned short>(inputSize - inputLength);
}
} // namespace

void CAspectRatioConverter::SetOriginalRect(double aspect, unsigned short width, unsigned short height)
{
    mInputAspect = aspect;
    mInputWidth = width;
    mInputHeight = height;
}

void CAspectRatioConverter::SetTargetRect(double aspect, unsigned short width, unsigned short height)
{
    mTargetAspect = aspect;
    mTargetWidth = width;
    mTargetHeight = height;
}

void CAspectRatioConverter::GetAspects(double& input, double& target) const
{
    if (IsKnownAspect(mInputAspect) && IsKnownAspect(mTargetAspect))
    {
        input = mInputAspect;
        target = mTargetAspect;
    }
    else
    {
        input = 1.0;
        target = 1.0;
    }
}

bool CAspectRatioConverter::GetPanScanInputRect(CArea& input)
{
    if (mInputWidth == 0 || mTargetWidth == 0)
        return false;
    double a, b;
    GetAspects(a, b);
    input.SetLeft(0);
    input.SetTop(0);
    input.SetWidth(mInputWidth);
    input.SetHeight(mInputHeight);
    if (a > b)
    {
        const unsigned short left = RoundToPixels((1.0 - b / a) * (mInputWidth / 2));
        input.SetLeft(left);
        input.SetWidth(static_cast<unsigned short>(mInputWidth - 2 * left));
    }
    else if (a < b)
    {
        const unsigned short top = RoundToPixels((1.0 - a / b) * (mInputHeight / 2));
        input.SetTop(top);
        input.SetHeight(static_cast<unsigned short>(mInputHeight - 2 * top));
    }
    return true;
}

bool CAspectRatioConverter::GetLetterBoxOutputRect(CArea& output)
{
    if (mInputWidth == 0 || mTargetWidth == 0)
        return false;
    double a, b;
    GetAspects(a, b);
    output.SetLeft(0);
    output.SetTop(0);
    output.SetWidth(mTargetWidth);
    output.SetHeight(mTargetHeight);
    if (a > b)
    {
        const unsigned short height = RoundToPixels(mTargetHeight / (a / b));
        output.SetHeight(height);
        output.SetTop(static_cast<unsigned short>((mTargetHeight - height) / 2));
    }
    else if (a < b)
    {
        const unsigned short width = RoundToPixels(mTargetWidth / (b / a));
        output.SetWidth(width);
        output.SetLeft(static_cast<unsigned short>((mTargetWidth - width) / 2));
    }
    return true;
}

bool CAspectRatioConverter::GetInclusiveIoRect(CArea& interest, CArea& input, CArea& output)
{
    // A frame without lines has no vertical share to fit.
    if (mInputWidth == 0 || mTargetWidth == 0 || mInputHeight == 0)
        return false;
    double a, b;
    GetAspects(a, b);
    const double fx = static_cast<double>(interest.GetWidth()) / mInputWidth;
    const double fy = static_cast<double>(interest.GetHeight()) / mInputHeight;
    // An area without height is wider than any aspect ratio as soon as it has a width.
    const bool wider = fy > 0.0 ? fx / fy * a > b : fx > 0.0;
    double h, v;
    if (wider)
    {
        h = fx;
        v = fx * (a / b);
    }
    else
    {
        v = fy;
        h = fy * (b / a);
    }

    unsigned short start, length, outStart, outLength;
    FitInclusive(h, mInputWidth, mTargetWidth, interest.GetXCenter(), start, length, outStart, outLength);
    input.SetLeft(start);
    input.SetWidth(length);
    output.SetLeft(outStart);
    output.SetWidth(outLength);
    FitInclusive(v, mInputHeight, mTargetHeight, interest.GetYCenter(), start, length, outStart, outLength);
    input.SetTop(start);
    input.SetHeight(length);
    output.SetTop(outStart);
    output.SetHeight(outLength);
    return true;
}
