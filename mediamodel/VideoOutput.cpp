#include "mediamodel/VideoOutput.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CVideoOutput, CVideoInfo, PersistTypeVideoOutput)

namespace
{
const USHORT kSmallest = 32;

struct SPreset
{
    USHORT width;
    USHORT ntscHeight;
    USHORT palHeight;
};

// DVD by kind, then SVCD, VCD and DV.
const SPreset kDvd[] = {{352, 240, 288}, {352, 480, 576}, {704, 480, 576}, {720, 480, 576}};
const SPreset kSvcd = {480, 480, 576};
const SPreset kVcd = {352, 240, 288};
const SPreset kDv = {720, 480, 576};
} // namespace

CVideoOutput::CVideoOutput()
{
    mWidth = 320;
    mHeight = 240;
    mAspectRatio = 4.0 / 3.0;
    mOriginalAspectRatio = 4.0 / 3.0;
    mFrameRate = 29.97;
}

CVideoOutput::~CVideoOutput() = default;

int CVideoOutput::operator=(const CVideoOutput& other)
{
    CVideoInfo::operator=(other);
    mKeepSize = other.mKeepSize;
    mKeepFrameRate = other.mKeepFrameRate;
    mRegulateTimecode = other.mRegulateTimecode;
    mScaling = other.mScaling;
    return 0;
}

void CVideoOutput::SaveSelf(CPersistStorage& storage) const
{
    CVideoInfo::SaveSelf(storage);
    storage.Save(mKeepSize);
    storage.Save(mKeepFrameRate);
    storage.Save(mRegulateTimecode);
    storage.Save(mScaling);
}

void CVideoOutput::LoadSelf(CPersistStorage& storage)
{
    CVideoInfo::LoadSelf(storage);
    storage.Load(mKeepSize);
    storage.Load(mKeepFrameRate);
    storage.Load(mRegulateTimecode);
    storage.Load(mScaling);
}

USHORT CVideoOutput::ValidateWidth(USHORT width)
{
    return width < kSmallest ? kSmallest : width;
}

USHORT CVideoOutput::ValidateHeight(USHORT height)
{
    return height < kSmallest ? kSmallest : height;
}

IMPLEMENT_MODEL_PROPERTY(CVideoOutput, KeepSize, bool, mKeepSize, NotifyVideoOutputKeepSize)
IMPLEMENT_MODEL_PROPERTY(CVideoOutput, KeepFrameRate, bool, mKeepFrameRate, NotifyVideoOutputKeepFrameRate)
IMPLEMENT_MODEL_PROPERTY(CVideoOutput, RegulateTimecode, bool, mRegulateTimecode,
                         NotifyVideoOutputRegulateTimecode)
IMPLEMENT_MODEL_PROPERTY(CVideoOutput, Scaling, LONG, mScaling, NotifyVideoOutputScaling)

void CVideoOutput::ShortCut(EDiscType disc, ETvType tv, int kind)
{
    SetKeepSize(false);
    SetKeepFrameRate(false);
    SetRegulateTimecode(true);
    SetFrameRate(tv == TvTypeNtsc ? 29.97 : 25.0);
    const SPreset* preset = nullptr;
    switch (disc)
    {
        case DiscTypeDvd:
            if (kind >= 0 && kind < static_cast<int>(sizeof(kDvd) / sizeof(kDvd[0])))
                preset = &kDvd[kind];
            break;
        case DiscTypeSvcd:
            preset = &kSvcd;
            break;
        case DiscTypeVcd:
            preset = &kVcd;
            break;
        case DiscTypeDv:
            preset = &kDv;
            break;
    }
    if (preset == nullptr)
        return;
    SetWidth(preset->width);
    SetHeight(tv == TvTypeNtsc ? preset->ntscHeight : preset->palHeight);
}
