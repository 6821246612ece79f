#include "corekit/MotionVideoConverter.h"

#include "corekit/AspectRatioConverter.h"
#include "corekit/MotionRecord.h"
#include "corekit/VideoScaler.h"

#include <algorithm>

CMotionVideoConverter::CMotionVideoConverter(const CMotionVideoConverter& other)
    : CAutoVideoConverter(other), mDetector(other.mDetector), mCamera(other.mCamera),
      mSensitivity(other.mSensitivity), mMotionDuration(other.mMotionDuration), mTime(other.mTime)
{
}

CMotionVideoConverter& CMotionVideoConverter::operator=(const CMotionVideoConverter& other)
{
    if (this != &other)
    {
        DeleteRecords();
        CAutoVideoConverter::operator=(other);
        mDetector = other.mDetector;
        mCamera = other.mCamera;
        mSensitivity = other.mSensitivity;
        mMotionDuration = other.mMotionDuration;
        mTime = other.mTime;
    }
    return *this;
}

CMotionVideoConverter::~CMotionVideoConverter()
{
    DeleteRecords();
}

void CMotionVideoConverter::DeleteRecords()
{
    for (int i = 0; i < mRecords.GetItemCount(); ++i)
        delete static_cast<CMotionRecord*>(mRecords.GetAt(i));
    mRecords.RemoveAll();
}

const CMotionRecord* CMotionVideoConverter::GetRecord(int index) const
{
    return static_cast<const CMotionRecord*>(mRecords.GetAt(index));
}

void CMotionVideoConverter::SetMotionDuration(double duration)
{
    if (duration > 0.1)
        mMotionDuration = duration;
}

void CMotionVideoConverter::Reset()
{
    DeleteRecords();
    CAutoVideoConverter::Reset();
}

bool CMotionVideoConverter::Convert(unsigned char* input, unsigned char* output, double time)
{
    mTime = time;
    return CVideoConverter::Convert(input, output, time);
}

void CMotionVideoConverter::Initialize()
{
    mDetector.SetInputColor(mInputColor);
    mDetector.SetOriginalWidth(mOriginalWidth);
    mDetector.SetOriginalHeight(mOriginalHeight);
    // Lines of a padded buffer are as long as the scaler reads them, not as the frame is wide.
    mDetector.SetInputImageWidth(static_cast<short>(mInputImageWidth));
    mDetector.SetInputImageHeight(static_cast<short>(mInputImageHeight));
    // The detector reads the rows in the order the scaler does, so its rectangle is in the scaler's
    // coordinates also when the picture is turned over.
    mDetector.SetFlip(mFlip);
    // Only a new frame size resets the lens: it keeps its place from frame to frame.
    mCamera.SetOriginalWidth(mOriginalWidth);
    mCamera.SetOriginalHeight(mOriginalHeight);
    CAutoVideoConverter::Initialize();
}

bool CMotionVideoConverter::NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height)
{
    format = mOutputColor;
    width = mTargetWidth;
    height = mTargetHeight;
    return false;
}

void CMotionVideoConverter::ScaleWithoutBridge(unsigned char* input, unsigned char* output)
{
    MotionInput(input);
    CVideoConverter::ScaleWithoutBridge(input, output);
}

void CMotionVideoConverter::MotionInput(unsigned char* input)
{
    DetectMotionArea(input);
    RemoveOldMotionRecords();
    AdjustLensPosition();
}

void CMotionVideoConverter::DetectMotionArea(unsigned char* input)
{
    mDetector.SetInputData(input);
    mDetector.Scale();
    if (mDetector.GetLastMotion() != 1)
        return;
    unsigned short x, y, width, height;
    mDetector.GetMotionRect(x, y, width, height);
    auto* record = new CMotionRecord;
    record->SetLeft(x);
    record->SetTop(y);
    record->SetWidth(width);
    record->SetHeight(height);
    record->SetTime(mTime);
    mRecords.Add(record);
}

void CMotionVideoConverter::RemoveOldMotionRecords()
{
    for (int i = mRecords.GetItemCount() - 1; i >= 0; --i)
    {
        auto* record = static_cast<CMotionRecord*>(mRecords.GetAt(i));
        if (record->GetTime() < mTime - mMotionDuration)
        {
            mRecords.RemoveAt(i);
            delete record;
        }
    }
}

void CMotionVideoConverter::AdjustLensPosition()
{
    unsigned short left, right, top, bottom;
    if (!GetMotionArea(left, right, top, bottom))
        return;
    DetermineVisibleArea(left, right, top, bottom);
    AdjustForSlowMotion(left, right, top, bottom);
    CalculateResizingInfo(left, top, static_cast<unsigned short>(right - left + 1),
                          static_cast<unsigned short>(bottom - top + 1));
    AdjustScalingInfo();
}

bool CMotionVideoConverter::GetMotionArea(unsigned short& left, unsigned short& right, unsigned short& top,
                                          unsigned short& bottom) const
{
    if (mRecords.GetItemCount() == 0)
        return false;
    int x1 = 0xFFFF, y1 = 0xFFFF, x2 = 0, y2 = 0;
    for (int i = 0; i < mRecords.GetItemCount(); ++i)
    {
        const CMotionRecord* record = GetRecord(i);
        x1 = std::min<int>(x1, record->GetLeft());
        y1 = std::min<int>(y1, record->GetTop());
        x2 = std::max<int>(x2, record->GetLeft() + record->GetWidth() - 1);
        y2 = std::max<int>(y2, record->GetTop() + record->GetHeight() - 1);
    }
    left = static_cast<unsigned short>(x1);
    top = static_cast<unsigned short>(y1);
    right = static_cast<unsigned short>(x2);
    bottom = static_cast<unsigned short>(y2);
    return true;
}

namespace
{
// Widens [low, high] by an eighth of its length on each side, within [0, size - 1].
void Widen(unsigned short& low, unsigned short& high, unsigned short size)
{
    const int margin = (high - low) / 8;
    const int last = std::max(size - 1, 0);
    low = static_cast<unsigned short>(low > margin ? low - margin : 0);
    high = static_cast<unsigned short>(std::min(high + margin, last));
}
} // namespace

void CMotionVideoConverter::DetermineVisibleArea(unsigned short& left, unsigned short& right,
                                                 unsigned short& top, unsigned short& bottom) const
{
    Widen(left, right, mOriginalWidth);
    Widen(top, bottom, mOriginalHeight);
}

void CMotionVideoConverter::AdjustForSlowMotion(unsigned short& left, unsigned short& right,
                                                unsigned short& top, unsigned short& bottom)
{
    mCamera.ZoomTo(left, right, top, bottom);
}

void CMotionVideoConverter::CalculateResizingInfo(unsigned short left, unsigned short top,
                                                  unsigned short width, unsigned short height)
{
    CAspectRatioConverter fitting;
    fitting.SetOriginalRect(GetInputAspectRatio(), mOriginalWidth, mOriginalHeight);
    fitting.SetTargetRect(GetOutputAspectRatio(), mTargetWidth, mTargetHeight);
    CArea interest, input, output;
    interest.SetLeft(left);
    interest.SetTop(top);
    interest.SetWidth(width);
    interest.SetHeight(height);
    if (!fitting.GetInclusiveIoRect(interest, input, output))
        return;
    mInputX = input.GetLeft();
    mInputY = input.GetTop();
    mInputWidth = input.GetWidth();
    mInputHeight = input.GetHeight();
    mOutputX = output.GetLeft();
    mOutputY = output.GetTop();
    mOutputWidth = output.GetWidth();
    mOutputHeight = output.GetHeight();
}

void CMotionVideoConverter::AdjustScalingInfo()
{
    CopyInputInfo(mFirstScaler);
    CopyOutputInfo(mFirstScaler);
}
