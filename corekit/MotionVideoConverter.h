#pragma once

#include "corekit/AutoVideoConverter.h"
#include "corekit/CameraVelocity.h"
#include "corekit/Export.h"
#include "corekit/MotionDetector.h"
#include "corekit/PointerList.h"

class CMotionRecord;

// A virtual camera: finds where the picture moves, keeps the motion of the last moments, steers a lens
// towards it with limited speed and scales the lens into the output frame at the output's aspect ratio.
// Without recent motion the picture is fitted as by CAutoVideoConverter. It always scales with one
// scaler: a bridge would bypass the following.
class COREKIT_API CMotionVideoConverter : public CAutoVideoConverter
{
public:
    CMotionVideoConverter() = default;
    // A copy takes the settings, not the motion history.
    CMotionVideoConverter(const CMotionVideoConverter& other);
    CMotionVideoConverter& operator=(const CMotionVideoConverter& other);
    ~CMotionVideoConverter() override;

    // Stored and reported; the detector keeps its own threshold.
    void SetSensitivity(unsigned char sensitivity) { mSensitivity = sensitivity; }
    unsigned char GetSensitivity() const { return mSensitivity; }
    // Seconds a motion record stays; values of 0.1 and below are refused.
    void SetMotionDuration(double duration);
    double GetMotionDuration() const { return mMotionDuration; }

    void Reset() override;
    bool Convert(unsigned char* input, unsigned char* output, double time) override;
    void Initialize() override;
    bool NeedBridge(EColorFormat& format, unsigned short& width, unsigned short& height) override;
    void ScaleWithoutBridge(unsigned char* input, unsigned char* output) override;

    // The steps of following, run for each frame before it is scaled.
    void MotionInput(unsigned char* input);
    void DetectMotionArea(unsigned char* input);
    void RemoveOldMotionRecords();
    void AdjustLensPosition();
    // The union of the records, edges inclusive; false without records.
    bool GetMotionArea(unsigned short& left, unsigned short& right, unsigned short& top,
                       unsigned short& bottom) const;
    // Widens the area by an eighth of its size on each side, within the frame.
    void DetermineVisibleArea(unsigned short& left, unsigned short& right, unsigned short& top,
                              unsigned short& bottom) const;
    void AdjustForSlowMotion(unsigned short& left, unsigned short& right, unsigned short& top,
                             unsigned short& bottom);
    // Input and output rectangles that show the area at the output's aspect ratio.
    void CalculateResizingInfo(unsigned short left, unsigned short top, unsigned short width,
                               unsigned short height);
    void AdjustScalingInfo();

    CMotionDetector& GetDetector() { return mDetector; }
    const CCameraVelocity& GetCamera() const { return mCamera; }
    int GetRecordCount() const { return mRecords.GetItemCount(); }
    const CMotionRecord* GetRecord(int index) const;
    double GetTime() const { return mTime; }

private:
    void DeleteRecords();

    CMotionDetector mDetector;
    CCameraVelocity mCamera;
    CPointerList mRecords; // owned CMotionRecord*, oldest first
    unsigned char mSensitivity = 5;
    double mMotionDuration = 1.0;
    double mTime = 0.0;
};
