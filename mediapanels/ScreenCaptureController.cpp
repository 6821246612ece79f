/*
 * Keeps a screen input model and a set of capture controls in step. Enter methods carry a
 * control's value to the model, Reflect methods carry the model's value to a control, and Respond
 * picks the Reflect method for a model notification. The capture mode governs the rest:
 * ReflectCapture decides which controls are seen and whether the coordinates can be edited. The
 * controls and the model may be set in either order, since the methods skip what is still null,
 * but new controls stay unfilled until Refresh runs.
 */
#include "mediapanels/ScreenCaptureController.h"

#include "mediapanels/ControllerUtils.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ScreenInput.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"
#include "ui/WinUser.h"
#include "uikit/EntryField.h"
#include "uikit/WindowPicker.h"
#include "win32/NumberText.h"

#include <cstring>

namespace
{
// The EScreenCapture modes.
enum : LONG
{
    // These values are compared with GetCapture and passed to SetCapture, so they have to stay
    // equal to the model's own.
    kCaptureScreen = 0,
    kCaptureRect = 100,
    kCaptureWindow = 101,
    kCaptureCursor = 102,
};
} // namespace

// The four texts are both the combo's entries and the keys by which a selection is turned back
// into a mode, so no two may be equal.
const char* const CScreenCaptureController::kCaptureScreenText = "Screen";
const char* const CScreenCaptureController::kCaptureRectText = "Region";
const char* const CScreenCaptureController::kCaptureWindowText = "Window";
const char* const CScreenCaptureController::kCaptureCursorText = "Cursor Area";

namespace
{
struct SCaptureMode
{
    // Points to the class constant, not to the characters, so one dereference yields the string.
    const char* const* text;
    LONG mode;
};
// The combo is filled in this order. Lookups go by text or by mode and not by position, so rows
// can be moved freely, and a new mode needs a row here to be selectable.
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
    // A null input is allowed: Refresh then still fills the combo and stops before reading the
    // model.
    if (UControllerUtils::Bind(this, mInput, input))
        Refresh();
}

// Takes over pointers and not ownership, so the controls have to outlive their use here. Nothing
// is drawn yet; the caller follows up with Refresh.
void CScreenCaptureController::SetControls(CComboBox* capture, CEntryField* x, CEntryField* y,
                                           CEntryField* width, CEntryField* height, CButton* pick,
                                           CWindowPicker* picker, CStatic* windowName, CButton* captureCursor,
                                           CButton* captureAudio)
{
    // The entries and the picker are listened to from now on, the ones they replace no longer.
    mCaptureCombo = capture;
    UControllerUtils::Bind(this, mX, x);
    UControllerUtils::Bind(this, mY, y);
    UControllerUtils::Bind(this, mWidth, width);
    UControllerUtils::Bind(this, mHeight, height);
    mPick = pick;
    UControllerUtils::Bind(this, mPicker, picker);
    mWindowName = windowName;
    mCaptureCursor = captureCursor;
    mCaptureAudio = captureAudio;
}

void CScreenCaptureController::SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel,
                                          CStatic* heightLabel)
{
    // The labels are only shown and hidden along with their entries, so they need no listening.
    mXLabel = xLabel;
    mYLabel = yLabel;
    mWidthLabel = widthLabel;
    mHeightLabel = heightLabel;
}

void CScreenCaptureController::PopulateCaptureCombo()
{
    if (!mCaptureCombo)
        return;
    // Refresh can run many times; without the reset every run would add the four entries again.
    // The reset also drops the selection, which ReflectCapture then restores.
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
    // A mode without a row in the table leaves the selection and the visible controls as they
    // were.
    if (!text)
        return;
    // Selecting by code sends no selection-change message, so this does not lead back into
    // EnterCapture.
    if (mCaptureCombo)
        mCaptureCombo->SetCurSel(mCaptureCombo->FindStringExact(-1, text));

    bool region = mode == kCaptureRect;
    bool cursor = mode == kCaptureCursor;
    bool window = mode == kCaptureWindow;
    // Region and cursor mode both have a size, so they share these eight controls; screen and
    // window mode hide them.
    for (CWnd* control :
         {static_cast<CWnd*>(mX), static_cast<CWnd*>(mY), static_cast<CWnd*>(mWidth),
          static_cast<CWnd*>(mHeight), static_cast<CWnd*>(mXLabel), static_cast<CWnd*>(mYLabel),
          static_cast<CWnd*>(mWidthLabel), static_cast<CWnd*>(mHeightLabel)})
        UControllerUtils::Show(control, region || cursor);
    if (region || cursor)
    {
        // In cursor mode X and Y stay visible but locked, while width and height remain editable.
        // In the other two modes they are hidden, so their state is left alone.
        UControllerUtils::Enable(mX, region);
        UControllerUtils::Enable(mY, region);
    }
    UControllerUtils::Show(mWindowName, window);
    UControllerUtils::Show(mPick, region);
    UControllerUtils::Show(mPicker, window);
    if (region || cursor)
    {
        // The mode decides what X and Y display, so a change of mode has to rewrite them although
        // the coordinates are the same. Going from region to cursor mode, for example, replaces
        // the numbers with N/A.
        ReflectX();
        ReflectY();
    }
}

void CScreenCaptureController::ReflectCoordinate(CEntryField* entry, int value)
{
    // In screen and window mode neither branch below applies and the hidden entry keeps its old
    // text.
    if (!mInput || !entry)
        return;
    if (mInput->GetCapture() == kCaptureRect)
        UControllerUtils::SetNumber(entry, value);
    else if (mInput->GetCapture() == kCaptureCursor)
        entry->SetWindowText("N/A");
}

void CScreenCaptureController::ReflectX()
{
    // The test is needed here as well as in ReflectCoordinate, because GetX is evaluated before
    // that call is made.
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
        UControllerUtils::SetNumber(mWidth, mInput->GetWidth());
}

void CScreenCaptureController::ReflectHeight()
{
    if (mInput && mHeight)
        UControllerUtils::SetNumber(mHeight, mInput->GetHeight());
}

void CScreenCaptureController::ReflectWindow()
{
    if (!mInput || !mWindowName)
        return;
    HWND window = mInput->GetWindow();
    // The stored handle can outlast its window, so it is checked before the title is read; a
    // closed or hidden window is shown as no selection.
    if (window && ::IsWindow(window) && ::IsWindowVisible(window))
    {
        // Holds 127 characters and the terminator; a longer title is cut. A window with an empty
        // title gets a fixed text, to tell it apart from no window.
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
        UControllerUtils::SetCheck(mCaptureCursor, mInput->GetCaptureCursor());
}

void CScreenCaptureController::ReflectCaptureAudio()
{
    if (mInput)
        UControllerUtils::SetCheck(mCaptureAudio, mInput->GetCaptureAudio());
}

void CScreenCaptureController::EnterCapture()
{
    if (!mInput || !mCaptureCombo)
        return;
    // The selection is matched by its text. With nothing selected no row fits, and the model stays
    // untouched.
    const CString text = UControllerUtils::GetSelectedText(mCaptureCombo);
    for (const SCaptureMode& entry : kModes)
        if (std::strcmp(*entry.text, text) == 0)
        {
            // If the model turns the mode down, the combo is put back to the mode it still holds.
            // Otherwise the redraw is left to the notification handled in Respond.
            if (!mInput->SetCapture(entry.mode))
                ReflectCapture();
            return;
        }
}

// Shared by the four entries: set stores the number in the model and reflect redraws the entry it
// came from. The lower limit is tested on the int, before the cast to USHORT, as a negative number
// would turn into a large positive one.
void CScreenCaptureController::EnterCoordinate(CEntryField* entry, int lowest,
                                               bool (CScreenInput::*set)(USHORT),
                                               void (CScreenCaptureController::*reflect)())
{
    if (!mInput || !entry)
        return;
    // A number past what the model holds is the largest it holds, not what is left of it.
    const int value = UControllerUtils::GetSize(entry);
    // This branch redraws whatever the setter returns. With a height of 32 stored and 10 typed,
    // storing 32 changes nothing in the model, yet the entry still reads 10 and has to be
    // rewritten.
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
    // If the setter returns false, the check mark goes back to the model's value.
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
        // The sender arrives as an untyped pointer to the CEdit part. Base parts of one object can
        // lie at different addresses, so each entry is cast to the same part before the
        // comparison.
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
    // The picker announces itself by its CWnd part, hence a different cast from the entries.
    if (msg == MessageWindowPicked && mPicker && a == static_cast<CWnd*>(mPicker))
    {
        // Only the model is updated here; the title follows when NotifyScreenInputWindow arrives
        // in Respond. Without a model the pick is dropped but still counts as handled.
        if (mInput)
            mInput->SetWindow(mPicker->GetWindow());
        return true;
    }
    return CObjectController::ListenToMessage(msg, a, b);
}

void CScreenCaptureController::Refresh()
{
    // The combo has to be filled first, since ReflectCapture finds its selection by searching the
    // list. It is filled even without a model.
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
        UControllerUtils::Enable(control, true);
    if (mPicker)
        mPicker->Invalidate();
    UControllerUtils::Enable(mCaptureCursor, true);
    UControllerUtils::Enable(mCaptureAudio, true);
    // Has to come last: the loop above enabled X and Y in every mode, and ReflectCapture locks
    // them again in cursor mode.
    Refresh();
}

// Makes no call to Refresh, unlike Enable: in region mode ReflectCapture would switch X and Y on
// again.
void CScreenCaptureController::Disable()
{
    for (CWnd* control : {static_cast<CWnd*>(mCaptureCombo), static_cast<CWnd*>(mX), static_cast<CWnd*>(mY),
                          static_cast<CWnd*>(mWidth), static_cast<CWnd*>(mHeight), static_cast<CWnd*>(mPick),
                          static_cast<CWnd*>(mPicker)})
        UControllerUtils::Enable(control, false);
    if (mPicker)
        mPicker->Invalidate();
    UControllerUtils::Enable(mCaptureCursor, false);
    UControllerUtils::Enable(mCaptureAudio, false);
}

// Sums up the capture source in one line of text. The flag is only ever cleared here, so the
// caller sets it to true beforehand.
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
            // Gives the corners and not the size: X 10, Y 20, width 300 and height 200 read as
            // "Region - (10, 20, 310, 220)".
            UNumberText::Format(text, sizeof(text), "Region - (%d, %d, %d, %d)", mInput->GetX(),
                                mInput->GetY(), mInput->GetX() + mInput->GetWidth(),
                                mInput->GetY() + mInput->GetHeight());
            break;
        case kCaptureWindow:
        {
            CString name;
            // The name is whatever the title control shows, so with no window held it is the text
            // that ReflectWindow put there. A title of 127 characters and the 9 of the prefix fit
            // the buffer.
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
        // An unknown mode yields an empty text and leaves the flag alone.
        default:
            break;
    }
    return UStringBuffer::Text(text);
}

bool CScreenCaptureController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // A notification redraws just the part it concerns, except that a new capture mode also
    // rearranges the visible controls. Codes not listed go on to the base class.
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
