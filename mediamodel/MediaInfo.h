#pragma once

// The container of a piece of media.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CMediaInfo : public CPersistObject
{
    DECLARE_MODEL_CLASS(CMediaInfo)

public:
    // AVI.
    CMediaInfo();
    CMediaInfo(const CMediaInfo& other) = default;
    ~CMediaInfo() override;
    int operator=(const CMediaInfo& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // An ESplitterType.
    MODEL_PROPERTY(SplitterType, LONG, mSplitterType)

protected:
    LONG mSplitterType = 1;
};
