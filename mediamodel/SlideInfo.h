#pragma once

// One slide of a slide show: a picture file, its size and the seconds it is shown (3 at first).

#include "mediamodel/ImageInfo.h"
#include "mediamodel/PersistFile.h"

class MEDIAMODEL_API CSlideInfo : public CImageInfo
{
    DECLARE_MODEL_CLASS(CSlideInfo)

public:
    CSlideInfo();
    CSlideInfo(const CSlideInfo& other) = default;
    ~CSlideInfo() override;
    int operator=(const CSlideInfo& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Seconds.
    MODEL_PROPERTY(Duration, double, mDuration)

    CPersistFile& GetImageFile() { return mImageFile; }
    const CPersistFile& GetImageFile() const { return mImageFile; }

protected:
    CPersistFile mImageFile;
    double mDuration = 3.0;
};
