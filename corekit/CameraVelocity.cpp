#include "corekit/CameraVelocity.h"

#include <algorithm>

void CCameraVelocity::SetOriginalWidth(unsigned short width)
{
    if (width == mFrameWidth)
        return;
    mFrameWidth = width;
    mLeft = 0;
    mWidth = width;
}

void CCameraVelocity::SetOriginalHeight(unsigned short height)
{
    if (height == mFrameHeight)
        return;
    mFrameHeight = height;
    mTop = 0;
    mHeight = height;
}

short CCameraVelocity::Step(short& speed, int current, int target)
{
    // The pull grows with the distance and is damped by the speed already reached; >> is arithmetic.
    speed = static_cast<short>(speed + (((target - current) - 8 * speed) >> 5));
    return static_cast<short>(current + speed);
}

short CCameraVelocity::MoveX1(int target)
{
    return Step(mLeftSpeed, mLeft, target);
}

short CCameraVelocity::MoveY1(int target)
{
    return Step(mTopSpeed, mTop, target);
}

short CCameraVelocity::MoveX2(int target)
{
    return Step(mRightSpeed, GetRight(), target);
}

short CCameraVelocity::MoveY2(int target)
{
    return Step(mBottomSpeed, GetBottom(), target);
}

namespace
{
int Limit(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}
} // namespace

void CCameraVelocity::ZoomTo(unsigned short& left, unsigned short& right, unsigned short& top,
                             unsigned short& bottom)
{
    const int halfWidth = mFrameWidth / 2, halfHeight = mFrameHeight / 2;
    const int x1 = Limit(MoveX1(left), 0, halfWidth - 1);
    const int x2 = Limit(MoveX2(right), halfWidth, mFrameWidth - 1);
    const int y1 = Limit(MoveY1(top), 0, halfHeight - 1);
    const int y2 = Limit(MoveY2(bottom), halfHeight, mFrameHeight - 1);
    left = static_cast<unsigned short>(std::max(x1, 0));
    right = static_cast<unsigned short>(std::max(x2, 0));
    top = static_cast<unsigned short>(std::max(y1, 0));
    bottom = static_cast<unsigned short>(std::max(y2, 0));
    mLeft = left;
    mTop = top;
    mWidth = static_cast<unsigned short>(right >= left ? right - left + 1 : 0);
    mHeight = static_cast<unsigned short>(bottom >= top ? bottom - top + 1 : 0);
}
