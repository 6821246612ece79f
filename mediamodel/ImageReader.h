#pragma once

// One picture: its file and its size.

#include "mediamodel/ImageInfo.h"
#include "mediamodel/PersistFile.h"

class MEDIAMODEL_API CImageReader : public CPersistObject
{
    DECLARE_MODEL_CLASS(CImageReader)

public:
    CImageReader();
    CImageReader(const CImageReader& other) = default;
    ~CImageReader() override;
    int operator=(const CImageReader& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CPersistFile& GetInputFile() { return mInputFile; }
    const CPersistFile& GetInputFile() const { return mInputFile; }
    CImageInfo& GetImageInfo() { return mImageInfo; }
    const CImageInfo& GetImageInfo() const { return mImageInfo; }

protected:
    CPersistFile mInputFile;
    CImageInfo mImageInfo;
};
