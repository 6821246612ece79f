#pragma once

#include "corekit/Export.h"
#include "corekit/VideoScaler.h"

#include <vector>

// Compares each frame with the previous one at half resolution and reports the rectangle where it
// changed. The scaler's output frame is the reference frame: the samples of the previous frame, one
// byte per position, owned here. Packed RGB compares green (the whole pixel's step), 4:2:2 and YV12
// their luminance; other formats are not compared.
class COREKIT_API CMotionDetector : public CVideoScaler
{
public:
    CMotionDetector() = default;
    // A copy has the settings, not the reference: its first frame fills its own.
    CMotionDetector(const CMotionDetector& other);
    CMotionDetector& operator=(const CMotionDetector& other);
    ~CMotionDetector() override = default;

    void SetSensitivity(unsigned char threshold) { mThreshold = threshold; }
    unsigned char GetSensitivity() const { return mThreshold; }
    bool CompareForMotion(unsigned char a, unsigned char b) const;

    // Frees the reference; the next frame only fills it.
    void Reset();
    void Initialize() override;
    void InitializeInputOffset() override;
    void InitializeTempData() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    // The reference frame has no borders.
    void BlackRect(unsigned short, unsigned short, unsigned short, unsigned short) override {}
    void ColorScaleSelf() override;
    // Half the input frame, at (0, 0), and a reference frame of that many bytes.
    virtual void InitializeOutput();

    // 1: motion in the latest frame; n > 1: the latest motion was n - 1 frames ago; 0: none since the
    // reset.
    unsigned short GetLastMotion() const { return mLastMotion; }
    bool HasMotion() const { return mMotion; }
    // The rectangle of the latest motion in input-frame pixels: even positions and sizes.
    void GetMotionRect(unsigned short& x, unsigned short& y, unsigned short& width,
                       unsigned short& height) const;
    void DetectMotion(unsigned short x, unsigned short y, unsigned char sample, unsigned char old);

    unsigned char GetSampleBytes() const { return mSampleBytes; }
    short GetSampleLineSize() const { return mSampleLineSize; }
    unsigned char GetSampleOffset() const { return mSampleOffset; }
    // Whether frames of the format are compared.
    static bool IsComparable(EColorFormat format);

private:
    void ResetDetection();

    unsigned char mSampleBytes = 0;
    short mSampleLineSize = 0;
    unsigned char mSampleOffset = 0;
    bool mFirst = true;
    bool mMotion = false;
    unsigned char mThreshold = 60;
    unsigned short mLastMotion = 0;
    unsigned short mLeft = 0;
    unsigned short mRight = 0;
    unsigned short mTop = 0;
    unsigned short mBottom = 0;
    std::vector<unsigned char> mReference;
};
