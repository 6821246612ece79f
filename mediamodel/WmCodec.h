#pragma once

// The Windows Media profile chosen: the format version of the profile and its name.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CWmCodec : public CPersistObject
{
    DECLARE_MODEL_CLASS(CWmCodec)

public:
    // Version 8, no profile.
    CWmCodec();
    CWmCodec(const CWmCodec& other) = default;
    ~CWmCodec() override;
    int operator=(const CWmCodec& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The Windows Media format version of the profile.
    MODEL_PROPERTY(Version, USHORT, mVersion)
    // The profile's name.
    MODEL_TEXT_PROPERTY(Profile, mProfile)

protected:
    USHORT mVersion = 8;
    CString mProfile;
};
