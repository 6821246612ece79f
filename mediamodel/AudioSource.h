#pragma once

// A sound capture device and its input line.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CAudioSource : public CPersistObject
{
    DECLARE_MODEL_CLASS(CAudioSource)

public:
    CAudioSource();
    CAudioSource(const CAudioSource& other) = default;
    ~CAudioSource() override;
    int operator=(const CAudioSource& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The capture device's name.
    MODEL_TEXT_PROPERTY(Device, mDevice)
    // The device's input line.
    MODEL_TEXT_PROPERTY(Connector, mConnector)

protected:
    CString mDevice;
    CString mConnector;
};
