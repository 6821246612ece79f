#pragma once

#include "mediapanels/Export.h"

#include "corekit/ObjectController.h"

class CButton;
class CComboBox;
class CEntryField;
class CScreenInput;
class CStatic;
class CWindowPicker;

// Ties a CScreenInput to the capture-mode combo, the region's four entries and their labels, the region
// pick button, the window picker with the picked window's title, and the cursor and sound check boxes;
// the controls shown follow the capture mode.
class MEDIAPANELS_API CScreenCaptureController : public CObjectController
{
public:
    static const char* const kCaptureScreenText;
    static const char* const kCaptureRectText;
    static const char* const kCaptureWindowText;
    static const char* const kCaptureCursorText;

    CScreenCaptureController() = default;
    CScreenCaptureController(const CScreenCaptureController&) = default;
    CScreenCaptureController& operator=(const CScreenCaptureController&) = default;
    ~CScreenCaptureController() override;

    // The entries' commits and the picker's pick; the rest to the listener handling.
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    void Refresh() override;
    void Enable() override;
    void Disable() override;
    using CObjectController::GetText;
    // The mode and its region or window; complete is cleared in window mode while no window is held.
    virtual char* GetText(bool& complete);

    void SetScreenCapture(CScreenInput* input);
    CScreenInput* GetScreenCapture() const { return mInput; }
    void SetControls(CComboBox* capture, CEntryField* x, CEntryField* y, CEntryField* width,
                     CEntryField* height, CButton* pick, CWindowPicker* picker, CStatic* windowName,
                     CButton* captureCursor, CButton* captureAudio);
    void SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel, CStatic* heightLabel);

    void PopulateCaptureCombo();
    void ReflectCapture();
    void ReflectX();
    void ReflectY();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectWindow();
    void ReflectCaptureCursor();
    void ReflectCaptureAudio();
    void EnterCapture();
    void EnterX();
    void EnterY();
    void EnterWidth();
    void EnterHeight();
    void EnterCaptureCursor();
    void EnterCaptureAudio();

protected:
    CScreenInput* mInput = nullptr;
    CComboBox* mCaptureCombo = nullptr;
    CEntryField* mX = nullptr;
    CEntryField* mY = nullptr;
    CEntryField* mWidth = nullptr;
    CEntryField* mHeight = nullptr;
    CButton* mPick = nullptr;
    CWindowPicker* mPicker = nullptr;
    CStatic* mWindowName = nullptr;
    CButton* mCaptureCursor = nullptr;
    CButton* mCaptureAudio = nullptr;
    CStatic* mXLabel = nullptr;
    CStatic* mYLabel = nullptr;
    CStatic* mWidthLabel = nullptr;
    CStatic* mHeightLabel = nullptr;

private:
    void ReflectCoordinate(CEntryField* entry, int value);
    // The entry's number into the model; below lowest, lowest is stored and shown.
    void EnterCoordinate(CEntryField* entry, int lowest, bool (CScreenInput::*set)(USHORT),
                         void (CScreenCaptureController::*reflect)());
};
