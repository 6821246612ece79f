#include "mediapanels/ScreenCaptureController.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ScreenInput.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"
#include "ui/WinUser.h"
#include "uikit/EntryField.h"
#include "uikit/WindowPicker.h"
#include "win32/NumberText.h"

#include <climits>
#include <cstring>

namespace
{
// The EScreenCapture modes.
enum : LONG
{
    kCaptureScreen = 0,
    kCaptureRect = 100,
    kCaptureWindow = 101,
    kCaptureCursor = 102,
};

void Show(CWnd* control, bool shown)
{
    if (control)
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd* control, bool enabled)
{
    if (control)
        control->EnableWindow(enabled ? TRUE : FALSE);
}

void SetCheckBox(CButton* button, bool checked)
{
    if (button)
        button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}
} // namespace

const char* const CScreenCaptureController::kCaptureScreenText = "Screen";
const char* const CScreenCaptureController::kCaptureRectText = "Region";
const char* const CScreenCaptureController::kCaptureWindowText = "Window";
const char* const CScreenCaptureController::kCaptureCursorText = "Cursor Area";

namespace
{
struct SCaptureMode
{
    const char* const* text;
    LONG mode;
};
const SCaptureMode kModes[] = {
    {&CScreenCaptureController::kCaptureScreenText, kCaptureScreen},
    {&CScreenCaptureController::kCaptureRectText, kCaptureRect},
    {&CScreenCaptureController::kCaptureWindowText, kCaptureWindow},
    {&CScreenCaptureController::kCaptureCursorText, kCaptureCursor},
};
} // namespace

CScreenCaptureController::~CScreenCaptureController() = default;

void CScreenCaptureController::SetScreenCapture(CScreenInput* input)
{
    if (input == mInput)
        return;
    if (mInput)
        mInput->RemoveListener(this);
    mInput = input;
    if (mInput)
        mInput->AddListener(this);
    Refresh();
}

void CScreenCaptureController::SetControls(CComboBox* capture, CEntryField* x, CEntryField* y,
                                           CEntryField* width, CEntryField* height, CButton* pick,
                                           CWindowPicker* picker, CStatic* windowName, CButton* captureCursor,
                                           CButton* captureAudio)
{
    // The entries and the picker are listened to from now on, the ones they replace no longer.
    CBroadcaster* const oldOnes[] = {mX, mY, mWidth, mHeight, mPicker};
    for (CBroadcaster* old : oldOnes)
        if (old)
            old->RemoveListener(this);
    mCaptureCombo = capture;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mPick = pick;
    mPicker = picker;
    mWindowName = windowName;
    mCaptureCursor = captureCursor;
    mCaptureAudio = captureAudio;
    CBroadcaster* const newOnes[] = {mX, mY, mWidth, mHeight, mPicker};
    for (CBroadcaster* added : newOnes)
        if (added)
            added->AddListener(this);
}

void CScreenCaptureController::SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel,
                                          CStatic* heightLabel)
{
    mXLabel = xLabel;
    mYLabel = yLabel;
    mWidthLabel = widthLabel;
    mHeightLabel = heightLabel;
}

void CScreenCaptureController::PopulateCaptureCombo()
{
    if (!mCaptureCombo)
        return;
    mCaptureCombo->ResetContent();
    for (const SCaptureMode& mode : kModes)
        mCaptureCombo->AddString(*mode.text);
}

void CScreenCaptureController::ReflectCapture()
{
    if (!mInput)
        return;
    LONG mode = mInput->GetCapture();
    const char* text = nullptr;
    for (const SCaptureMode& entry : kModes)
        if (entry.mode == mode)
            text = *entry.text;
    if (!text)
        return;
    if (mCaptureCombo)
        mCaptureCombo->SetCurSel(mCaptureCombo->FindStringExact(-1, text));

    bool region = mode == kCaptureRect;
    bool cursor = mode == kCaptureCursor;
    bool window = mode == kCaptureWindow;
    for (CWnd* control :
         {static_cast<CWnd*>(mX), static_cast<CWnd*>(mY), static_cast<CWnd*>(mWidth),
          static_cast<CWnd*>(mHeight), static_cast<CWnd*>(mXLabel), static_cast<CWnd*>(mYLabel),
          static_cast<CWnd*>(mWidthLabel), static_cast<CWnd*>(mHeightLabel)})
        Show(control, region || cursor);
    if (region || cursor)
    {
        EnableControl(mX, region);
        EnableControl(mY, region);
    }
    Show(mWindowName, window);
    Show(mPick, region);
    Show(mPicker, window);
    if (region || cursor)
    {
        ReflectX();
        ReflectY();
    }
}

void CScreenCaptureController::ReflectCoordinate(CEntryField* entry, int value)
{
    if (!mInput || !entry)
        return;
    if (mInput->GetCapture() == kCaptureRect)
        entry->SetWindowText(UStringBuffer::Text(value));
    else if (mInput->GetCapture() == kCaptureCursor)
        entry->SetWindowText("N/A");
}

void CScreenCaptureController::ReflectX()
{
    if (mInput)
        ReflectCoordinate(mX, mInput->GetX());
}

void CScreenCaptureController::ReflectY()
{
    if (mInput)
        ReflectCoordinate(mY, mInput->GetY());
}

void CScreenCaptureController::ReflectWidth()
{
    if (mInput && mWidth)
        mWidth->SetWindowText(UStringBuffer::Text(mInput->GetWidth()));
}

void CScreenCaptureController::ReflectHeight()
{
    if (mInput && mHeight)
        mHeight->SetWindowText(UStringBuffer::Text(mInput->GetHeight()));
}

void CScreenCaptureController::ReflectWindow()
{
    if (!mInput || !mWindowName)
        return;
    HWND window = mInput->GetWindow();
    if (window && ::IsWindow(window) && ::IsWindowVisible(window))
    {
        char title[128] = {};
        ::GetWindowText(window, title, sizeof(title));
        mWindowName->SetWindowText(title[0] ? title : "Unnamed window selected");
    }
    else
        mWindowName->SetWindowText("No window selected");
}

void CScreenCaptureController::ReflectCaptureCursor()
{
    if (mInput)
        SetCheckBox(mCaptureCursor, mInput->GetCaptureCursor());
}

void CScreenCaptureController::ReflectCaptureAudio()
{
    if (mInput)
        SetCheckBox(mCaptureAudio, mInput->GetCaptureAudio());
}

void CScreenCaptureController::EnterCapture()
{
    if (!mInput || !mCaptureCombo)
        return;
    int index = mCaptureCombo->GetCurSel();
    if (index < 0)
        return;
    CString text;
    mCaptureCombo->GetLBText(index, text);
    for (const SCaptureMode& entry : kModes)
        if (std::strcmp(*entry.text, text) == 0)
        {
            if (!mInput->SetCapture(entry.mode))
                ReflectCapture();
            return;
        }
}

int CScreenCaptureController::ReadEntry(CEntryField* entry)
{
    CString text;
    entry->GetWindowText(text);
    LONG value = UNumberText::Atoi(text);
    // The model holds 16 bits: a larger number is the largest it holds, not what is left of it.
    if (value > USHRT_MAX)
        value = USHRT_MAX;
    return static_cast<int>(value);
}

void CScreenCaptureController::EnterCoordinate(CEntryField* entry, int lowest,
                                               bool (CScreenInput::*set)(USHORT),
                                               void (CScreenCaptureController::*reflect)())
{
    if (!mInput || !entry)
        return;
    int value = ReadEntry(entry);
    if (value < lowest)
    {
        (mInput->*set)(static_cast<USHORT>(lowest));
        (this->*reflect)();
    }
    else if (!(mInput->*set)(static_cast<USHORT>(value)))
        (this->*reflect)();
}

void CScreenCaptureController::EnterX()
{
    EnterCoordinate(mX, 0, &CScreenInput::SetX, &CScreenCaptureController::ReflectX);
}

void CScreenCaptureController::EnterY()
{
    EnterCoordinate(mY, 0, &CScreenInput::SetY, &CScreenCaptureController::ReflectY);
}

void CScreenCaptureController::EnterWidth()
{
    EnterCoordinate(mWidth, 0, &CScreenInput::SetWidth, &CScreenCaptureController::ReflectWidth);
}

void CScreenCaptureController::EnterHeight()
{
    // Lower than 32 pixels is recorded as 32.
    EnterCoordinate(mHeight, 32, &CScreenInput::SetHeight, &CScreenCaptureController::ReflectHeight);
}

void CScreenCaptureController::EnterCaptureCursor()
{
    if (mInput && mCaptureCursor && !mInput->SetCaptureCursor(mCaptureCursor->GetCheck() == BST_CHECKED))
        ReflectCaptureCursor();
}

void CScreenCaptureController::EnterCaptureAudio()
{
    if (mInput && mCaptureAudio && !mInput->SetCaptureAudio(mCaptureAudio->GetCheck() == BST_CHECKED))
        ReflectCaptureAudio();
}

bool CScreenCaptureController::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageEntryCommitted && a)
    {
        if (mX && a == static_cast<CEdit*>(mX))
            EnterX();
        else if (mY && a == static_cast<CEdit*>(mY))
            EnterY();
        else if (mWidth && a == static_cast<CEdit*>(mWidth))
            EnterWidth();
        else if (mHeight && a == static_cast<CEdit*>(mHeight))
            EnterHeight();
        else
            return CObjectController::ListenToMessage(msg, a, b);
        return true;
    }
    if (msg == MessageWindowPicked && mPicker && a == static_cast<CWnd*>(mPicker))
    {
        if (mInput)
            mInput->SetWindow(mPicker->GetWindow());
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

void CScreenCaptureController::Refresh()
{
    PopulateCaptureCombo();
    if (!mInput)
        return;
    ReflectCapture();
    ReflectX();
    ReflectY();
    ReflectWidth();
    ReflectHeight();
    ReflectWindow();
    ReflectCaptureCursor();
    ReflectCaptureAudio();
}

void CScreenCaptureController::Enable()
{
    for (CWnd* control : {static_cast<CWnd*>(mCaptureCombo), static_cast<CWnd*>(mX), static_cast<CWnd*>(mY),
                          static_cast<CWnd*>(mWidth), static_cast<CWnd*>(mHeight), static_cast<CWnd*>(mPick),
                          static_cast<CWnd*>(mPicker)})
        EnableControl(control, true);
    if (mPicker)
        mPicker->Invalidate();
    EnableControl(mCaptureCursor, true);
    EnableControl(mCaptureAudio, true);
    Refresh();
}

void CScreenCaptureController::Disable()
{
    for (CWnd* control : {static_cast<CWnd*>(mCaptureCombo), static_cast<CWnd*>(mX), static_cast<CWnd*>(mY),
                          static_cast<CWnd*>(mWidth), static_cast<CWnd*>(mHeight), static_cast<CWnd*>(mPick),
                          static_cast<CWnd*>(mPicker)})
        EnableControl(control, false);
    if (mPicker)
        mPicker->Invalidate();
    EnableControl(mCaptureCursor, false);
    EnableControl(mCaptureAudio, false);
}

char* CScreenCaptureController::GetText(bool& complete)
{
    if (!mInput)
        return UStringBuffer::Text("");
    char text[256] = {};
    switch (mInput->GetCapture())
    {
        case kCaptureScreen:
            return UStringBuffer::Text("Screen");
        case kCaptureRect:
            UNumberText::Format(text, sizeof(text), "Region - (%d, %d, %d, %d)", mInput->GetX(),
                                mInput->GetY(), mInput->GetX() + mInput->GetWidth(),
                                mInput->GetY() + mInput->GetHeight());
            break;
        case kCaptureWindow:
        {
            CString name;
            if (mWindowName)
                mWindowName->GetWindowText(name);
            UNumberText::Format(text, sizeof(text), "Window - %s", static_cast<const char*>(name));
            if (!mInput->GetWindow())
                complete = false;
            break;
        }
        case kCaptureCursor:
            UNumberText::Format(text, sizeof(text), "Cursor - %d x %d", mInput->GetWidth(),
                                mInput->GetHeight());
            break;
        default:
            break;
    }
    return UStringBuffer::Text(text);
}

bool CScreenCaptureController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyScreenInputCapture:
            ReflectCapture();
            return true;
        case NotifyScreenInputX:
            ReflectX();
            return true;
        case NotifyScreenInputY:
            ReflectY();
            return true;
        case NotifyScreenInputWidth:
            ReflectWidth();
            return true;
        case NotifyScreenInputHeight:
            ReflectHeight();
            return true;
        case NotifyScreenInputCaptureCursor:
            ReflectCaptureCursor();
            return true;
        case NotifyScreenInputCaptureAudio:
            ReflectCaptureAudio();
            return true;
        case NotifyScreenInputWindow:
            ReflectWindow();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}
