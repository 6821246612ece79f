#include "corekit/MotionDetector.h"

#include <cstdlib>

namespace
{
// Samples this close to the reference's edge are never compared.
constexpr int kMargin = 4;
} // namespace

CMotionDetector::CMotionDetector(const CMotionDetector& other)
    : CVideoScaler(other), mThreshold(other.mThreshold)
{
    mOutputData = nullptr;
    ResetFlags();
}

CMotionDetector& CMotionDetector::operator=(const CMotionDetector& other)
{
    if (this != &other)
    {
        CVideoScaler::operator=(other);
        mThreshold = other.mThreshold;
        mOutputData = nullptr;
        Reset();
        ResetFlags();
    }
    return *this;
}

bool CMotionDetector::IsComparable(EColorFormat format)
{
    switch (format)
    {
        case ColorRgb24:
        case ColorRgbx32:
        case ColorXbgr32:
        case ColorRgba32:
        case ColorRgb32:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        case ColorYv12:
            return true;
        default:
            return false;
    }
}

bool CMotionDetector::CompareForMotion(unsigned char a, unsigned char b) const
{
    return std::abs(int(a) - int(b)) >= mThreshold;
}

void CMotionDetector::ResetDetection()
{
    mFirst = true;
    mMotion = false;
    mLastMotion = 0;
    mLeft = mRight = mTop = mBottom = 0;
}

void CMotionDetector::Reset()
{
    mReference.clear();
    mReference.shrink_to_fit();
    SetOutputData(nullptr);
    ResetDetection();
    // The next frame initialises again and allocates a new reference.
    ResetFlags();
}

void CMotionDetector::Initialize()
{
    Reset();
    InitializeOutput();
    CVideoScaler::Initialize();
}

void CMotionDetector::InitializeOutput()
{
    const unsigned short width = mFrameWidth / 2, height = mFrameHeight / 2;
    SetOutputColor(ColorLuminance);
    SetTargetWidth(width);
    SetTargetHeight(height);
    SetOutputX(0);
    SetOutputY(0);
    SetOutputWidth(width);
    SetOutputHeight(height);
    mReference.assign(static_cast<size_t>(width) * height, 0);
    SetOutputData(mReference.empty() ? nullptr : mReference.data());
}

void CMotionDetector::InitializeInputOffset()
{
    switch (mInputColor)
    {
        case ColorRgb24:
        case ColorRgbx32:
        case ColorRgba32:
        case ColorRgb32:
        case ColorUyvy:
            mSampleOffset = 1;
            break;
        case ColorXbgr32:
            mSampleOffset = 2;
            break;
        default:
            mSampleOffset = 0;
            break;
    }
}

void CMotionDetector::InitializeTempData()
{
    if (IsRgbColor(mInputColor))
    {
        mSampleBytes = GetInputBytePerPixel();
        mSampleLineSize = GetInputLineSize();
    }
    else
    {
        mSampleBytes = GetInputYBytePerPixel();
        mSampleLineSize = GetInputYLineSize();
    }
}

void CMotionDetector::InitializeXMaps()
{
    BuildMap(mXMap, mInputWidth, mOutputWidth, mSampleBytes);
}

void CMotionDetector::InitializeYMaps()
{
    BuildMap(mYMap, mInputHeight, mOutputHeight, mSampleLineSize);
}

void CMotionDetector::ColorScaleSelf()
{
    mMotion = false;
    if (!IsComparable(mInputColor) || mReference.empty())
        return;
    const unsigned char* start =
        (IsRgbColor(mInputColor) ? GetInputDataStart() : GetInputYDataStart()) + mSampleOffset;
    const LONG* columns = mXMap.GetMap();
    const LONG* rows = mYMap.GetMap();
    const int width = mOutputWidth, height = mOutputHeight;
    unsigned char* reference = mReference.data();

    if (mFirst)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reference[y * width + x] = start[rows[y] + columns[x]];
        mLastMotion = 0;
        mFirst = false;
        return;
    }
    for (int y = kMargin; y < height - kMargin; ++y)
    {
        const unsigned char* row = start + rows[y];
        unsigned char* old = reference + y * width;
        for (int x = kMargin; x < width - kMargin; ++x)
        {
            const unsigned char sample = row[columns[x]];
            DetectMotion(static_cast<unsigned short>(x), static_cast<unsigned short>(y), sample, old[x]);
            old[x] = sample;
        }
    }
    if (mMotion)
        mLastMotion = 1;
    else if (mLastMotion != 0 && mLastMotion != 0xFFFF)
        ++mLastMotion;
}

void CMotionDetector::DetectMotion(unsigned short x, unsigned short y, unsigned char sample,
                                   unsigned char old)
{
    if (mMotion)
    {
        if (mLeft < x && x < mRight && mTop < y && y < mBottom)
            return;
        if (!CompareForMotion(sample, old))
            return;
        if (x < mLeft)
            mLeft = x;
        else if (x > mRight)
            mRight = x;
        if (y < mTop)
            mTop = y;
        else if (y > mBottom)
            mBottom = y;
        return;
    }
    if (CompareForMotion(sample, old))
    {
        mLeft = mRight = x;
        mTop = mBottom = y;
        mMotion = true;
    }
}

void CMotionDetector::GetMotionRect(unsigned short& x, unsigned short& y, unsigned short& width,
                                    unsigned short& height) const
{
    x = static_cast<unsigned short>(2 * mLeft);
    y = static_cast<unsigned short>(2 * mTop);
    width = static_cast<unsigned short>(2 * (mRight - mLeft) + 2);
    height = static_cast<unsigned short>(2 * (mBottom - mTop) + 2);
}
