#pragma once

#include "mediapanels/Export.h"
#include "mediapanels/HotKeyController.h"

#include "ui/afx/Controls.h"
#include "uikit/Panel.h"

class CHotKey;

// A label, the Ctrl, Alt and Shift check boxes and the key combo of one hot key.
class MEDIAPANELS_API CHotKeyPanel : public CPanel
{
public:
    explicit CHotKeyPanel(CWnd* parent = nullptr);
    ~CHotKeyPanel() override;

    void SetHotKey(CHotKey* hotKey) { mController.SetHotKey(hotKey); }
    // The label's text, kept for a panel not made yet.
    void SetLabel(const char* label);
    CHotKeyController& GetController() { return mController; }

    // The label, a blank and the key combination.
    CString GetDetailedText(bool& complete) override;
    virtual void Enable() { mController.Enable(); }
    virtual void Disable() { mController.Disable(); }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnCtl() { mController.EnterCtl(); }
    afx_msg void OnAlt() { mController.EnterAlt(); }
    afx_msg void OnShift() { mController.EnterShift(); }
    afx_msg void OnKeyCode() { mController.EnterKeyCode(); }

    DECLARE_MESSAGE_MAP()

    CStatic mLabel;
    CButton mCtl;
    CButton mAlt;
    CButton mShift;
    CComboBox mKeyCombo;
    CHotKeyController mController;
    CString mLabelText{"Label"};
};
