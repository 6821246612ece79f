#pragma once

#include "mediapanels/Export.h"
#include "mediapanels/ScreenCaptureController.h"

#include "ui/afx/Controls.h"
#include "uikit/EntryField.h"
#include "uikit/Panel.h"
#include "uikit/WindowPicker.h"

class CScreenInput;

// What part of the screen is recorded: the capture mode, the region (picked on the desktop or typed),
// the window (picked by dragging the picker onto it), and the cursor and sound flags.
class MEDIAPANELS_API CScreenInputPanel : public CPanel
{
public:
    explicit CScreenInputPanel(CWnd* parent = nullptr);
    ~CScreenInputPanel() override;

    void SetScreenInput(CScreenInput* input) { mController.SetScreenCapture(input); }
    CScreenCaptureController& GetController() { return mController; }
    CWindowPicker& GetPicker() { return mPicker; }

    CString GetDetailedText(bool& complete) override;
    virtual void Enable() { mController.Enable(); }
    virtual void Disable() { mController.Disable(); }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnCapture() { mController.EnterCapture(); }
    afx_msg void OnCaptureCursor() { mController.EnterCaptureCursor(); }
    afx_msg void OnCaptureAudio() { mController.EnterCaptureAudio(); }
    // Region mode: the region dragged on the desktop; window mode: the picker's drag.
    afx_msg void OnButtonPick();

    DECLARE_MESSAGE_MAP()

    CComboBox mCaptureCombo;
    CButton mPick;
    CWindowPicker mPicker;
    CStatic mXLabel;
    CEntryField mX;
    CStatic mYLabel;
    CEntryField mY;
    CStatic mWidthLabel;
    CEntryField mWidth;
    CStatic mHeightLabel;
    CEntryField mHeight;
    CButton mCaptureCursor;
    CButton mCaptureAudio;
    CStatic mWindowName;
    CScreenCaptureController mController;
};
