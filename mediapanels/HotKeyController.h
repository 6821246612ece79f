#pragma once

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"

class CButton;
class CComboBox;
class CHotKey;

// A Windows virtual-key code (one byte used) and the name the key combo shows for it.
struct SKeyCode
{
    unsigned char mVirtualKey;
    const char* mName;
};

// Ties a CHotKey to three modifier check boxes and a combo of key names.
class MEDIAPANELS_API CHotKeyController : public CObjectController
{
public:
    enum
    {
        kKeyCodeCount = 65
    };
    static const SKeyCode sKeyCodes[kKeyCodeCount];

    CHotKeyController() = default;
    CHotKeyController(const CHotKeyController&) = default;
    CHotKeyController& operator=(const CHotKeyController&) = default;
    ~CHotKeyController() override;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // "Ctl-Alt-Shift-" as set, then the key's name; the flag is left as it is.
    virtual char* GetText(bool& complete);

    void SetHotKey(CHotKey* hotKey);
    CHotKey* GetHotKey() const { return mHotKey; }
    void SetControls(CButton* ctl, CButton* alt, CButton* shift, CComboBox* key);

    void PopulateKeyCodeCombo();
    void ReflectCtl();
    void ReflectAlt();
    void ReflectShift();
    void ReflectKeyCode();
    void EnterCtl();
    void EnterAlt();
    void EnterShift();
    void EnterKeyCode();

    // The name of the first row with the key; null when the table has none.
    static const char* GetKeyName(unsigned char virtualKey);

protected:
    CHotKey* mHotKey = nullptr;
    CButton* mCtl = nullptr;
    CButton* mAlt = nullptr;
    CButton* mShift = nullptr;
    CComboBox* mKeyCombo = nullptr;
};
