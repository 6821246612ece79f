#pragma once

// The output picture: size (at least 32 by 32), aspect ratio, frame rate, scaling and timecode regulation,
// with the disc and TV presets.

#include "mediamodel/VideoInfo.h"

enum EDiscType : int
{
    DiscTypeDvd = 0,
    DiscTypeSvcd = 1,
    DiscTypeVcd = 2,
    DiscTypeDv = 3
};

// Any value other than NTSC means PAL.
enum ETvType : int
{
    TvTypeNtsc = 0,
    TvTypePal = 1
};

class MEDIAMODEL_API CVideoOutput : public CVideoInfo
{
    DECLARE_MODEL_CLASS(CVideoOutput)

public:
    // 320 by 240, 4/3, 29.97 frames per second, letter box, timecode regulation on.
    CVideoOutput();
    CVideoOutput(const CVideoOutput& other) = default;
    ~CVideoOutput() override;
    int operator=(const CVideoOutput& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Below 32 becomes 32.
    USHORT ValidateWidth(USHORT width) override;
    USHORT ValidateHeight(USHORT height) override;

    // Write the input's size.
    MODEL_PROPERTY(KeepSize, bool, mKeepSize)
    // Write the input's frame rate.
    MODEL_PROPERTY(KeepFrameRate, bool, mKeepFrameRate)
    // Re-stamp the frames on a regular grid.
    MODEL_PROPERTY(RegulateTimecode, bool, mRegulateTimecode)
    // A TVideoScaling.
    MODEL_PROPERTY(Scaling, LONG, mScaling)

    // The preset of a disc and TV system through the setters: keep size and keep frame rate off, timecode
    // regulation on, 29.97 (NTSC) or 25 frames per second, then the disc's size; kind chooses among the
    // DVD sizes (0 to 3). A disc or DVD kind outside the table leaves the size alone.
    void ShortCut(EDiscType disc, ETvType tv, int kind);

protected:
    bool mKeepSize = false;
    bool mKeepFrameRate = false;
    bool mRegulateTimecode = true;
    LONG mScaling = 2;
};
