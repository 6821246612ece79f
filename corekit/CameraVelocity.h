#pragma once

#include "corekit/Area.h"
#include "corekit/Export.h"

// The lens of a virtual camera: a rectangle of the frame whose edges move towards their targets with a
// speed of their own that builds up and is damped, and that always contains the frame's centre.
class COREKIT_API CCameraVelocity : public CArea
{
public:
    CCameraVelocity() = default;
    CCameraVelocity(const CCameraVelocity&) = default;
    CCameraVelocity& operator=(const CCameraVelocity&) = default;
    ~CCameraVelocity() override = default;

    // A new frame width makes the lens as wide as the frame; the same width keeps the lens as it is.
    void SetOriginalWidth(unsigned short width);
    void SetOriginalHeight(unsigned short height);
    unsigned short GetOriginalWidth() const { return mFrameWidth; }
    unsigned short GetOriginalHeight() const { return mFrameHeight; }

    int GetRight() const { return mLeft + mWidth - 1; }
    int GetBottom() const { return mTop + mHeight - 1; }

    // One step of an edge towards its target: the edge's new position (the lens is not changed).
    short MoveX1(int target);
    short MoveY1(int target);
    short MoveX2(int target);
    short MoveY2(int target);
    // Steps all four edges, limits them to keep the centre inside, writes them back and makes them the
    // lens.
    void ZoomTo(unsigned short& left, unsigned short& right, unsigned short& top, unsigned short& bottom);

    short GetLeftSpeed() const { return mLeftSpeed; }
    short GetTopSpeed() const { return mTopSpeed; }
    short GetRightSpeed() const { return mRightSpeed; }
    short GetBottomSpeed() const { return mBottomSpeed; }

private:
    static short Step(short& speed, int current, int target);

    unsigned short mFrameWidth = 0;
    unsigned short mFrameHeight = 0;
    short mLeftSpeed = 0;
    short mTopSpeed = 0;
    short mRightSpeed = 0;
    short mBottomSpeed = 0;
};
