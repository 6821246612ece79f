#pragma once

// A key combination: the modifier keys held and a Windows virtual-key code (Ctrl+Alt+Esc at first).

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CHotKey : public CPersistObject
{
    DECLARE_MODEL_CLASS(CHotKey)

public:
    CHotKey();
    CHotKey(const CHotKey& other) = default;
    ~CHotKey() override;
    int operator=(const CHotKey& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    MODEL_PROPERTY(Ctl, bool, mCtl)
    MODEL_PROPERTY(Alt, bool, mAlt)
    MODEL_PROPERTY(Shift, bool, mShift)
    MODEL_PROPERTY(KeyCode, unsigned char, mKeyCode)

protected:
    bool mCtl = true;
    bool mAlt = true;
    bool mShift = false;
    unsigned char mKeyCode = 27;
};
