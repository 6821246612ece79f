/*
 * Hosts the controls for choosing what is recorded and leaves their logic to its
 * CScreenCaptureController. Once the dialog exists, OnInitDialog hands the attached controls to
 * the controller, and from then on clicks and selections are forwarded to it. The panel itself
 * handles the pick button, which writes a region dragged on the desktop into the model.
 */
#include "mediapanels/ScreenInputPanel.h"

#include "mediapanels/Resource.h"

#include "mediamodel/ScreenInput.h"

#include "ui/afx/DataExchange.h"
#include "uikit/DesktopDialog.h"
#include "uikit/WindowsUtils.h"

namespace
{
enum : LONG
{
    // The same values as in ScreenCaptureController.cpp; the two lists have to be changed
    // together.
    kCaptureRect = 100,
    kCaptureWindow = 101,
};
} // namespace

// The entries and the picker are missing here because their events reach the controller through
// its listener calls and not as commands.
BEGIN_MESSAGE_MAP(CScreenInputPanel, CPanel)
ON_CBN_SELCHANGE(IDC_CAPTURE_COMBO, OnCapture)
ON_BN_CLICKED(IDC_CAPTURE_CURSOR, OnCaptureCursor)
ON_BN_CLICKED(IDC_CAPTURE_AUDIO, OnCaptureAudio)
ON_BN_CLICKED(IDC_CAPTURE_PICK, OnButtonPick)
END_MESSAGE_MAP()

CScreenInputPanel::CScreenInputPanel(CWnd* parent) : CPanel(IDD_SCREEN_INPUT_PANEL, parent) {}

CScreenInputPanel::~CScreenInputPanel() = default;

void CScreenInputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_CAPTURE_COMBO, mCaptureCombo);
    DDX_Control(dx, IDC_CAPTURE_PICK, mPick);
    DDX_Control(dx, IDC_CAPTURE_PICKER, mPicker);
    DDX_Control(dx, IDC_CAPTURE_X_LABEL, mXLabel);
    DDX_Control(dx, IDC_CAPTURE_X, mX);
    DDX_Control(dx, IDC_CAPTURE_Y_LABEL, mYLabel);
    DDX_Control(dx, IDC_CAPTURE_Y, mY);
    DDX_Control(dx, IDC_WIDTH_LABEL, mWidthLabel);
    DDX_Control(dx, IDC_WIDTH_FIELD, mWidth);
    DDX_Control(dx, IDC_HEIGHT_LABEL, mHeightLabel);
    DDX_Control(dx, IDC_HEIGHT_FIELD, mHeight);
    DDX_Control(dx, IDC_CAPTURE_CURSOR, mCaptureCursor);
    DDX_Control(dx, IDC_CAPTURE_AUDIO, mCaptureAudio);
    DDX_Control(dx, IDC_CAPTURE_WINDOW_NAME, mWindowName);
}

BOOL CScreenInputPanel::OnInitDialog()
{
    // Comes first, as the controller and the rectangle below need controls that are attached to
    // their windows.
    CPanel::OnInitDialog();
    mController.SetControls(&mCaptureCombo, &mX, &mY, &mWidth, &mHeight, &mPick, &mPicker, &mWindowName,
                            &mCaptureCursor, &mCaptureAudio);
    mController.SetStatics(&mXLabel, &mYLabel, &mWidthLabel, &mHeightLabel);
    // In window mode the picker stands where the pick button stands in region mode.
    CRect pickRect;
    // The picker takes the button's size as well as its place. If the rectangle cannot be had, it
    // keeps its template position, which has the same upper left corner.
    if (UWindowsUtils::GetInParentRect(&mPick, &pickRect))
        mPicker.MoveWindow(&pickRect);
    // A model may have been set before the controls were known, when a refresh had nothing to draw
    // on; this call fills them.
    mController.Refresh();
    return TRUE;
}

void CScreenInputPanel::OnButtonPick()
{
    CScreenInput* input = mController.GetScreenCapture();
    if (!input)
        return;
    // The mode is read from the model and not from the combo. In screen and cursor mode a press
    // does nothing.
    if (input->GetCapture() == kCaptureRect)
    {
        CDesktopDialog desktop(this);
        // Any result but IDOK leaves the old region untouched.
        if (desktop.DoModal() == IDOK)
        {
            // The values go to the model only; the entries are redrawn by the controller as the
            // model reports the changes.
            input->SetX(desktop.GetX());
            input->SetY(desktop.GetY());
            input->SetWidth(desktop.GetWidth());
            input->SetHeight(desktop.GetHeight());
        }
    }
    else if (input->GetCapture() == kCaptureWindow)
        mPicker.StartTracking();
}

CString CScreenInputPanel::GetDetailedText(bool& complete)
{
    return mController.GetText(complete);
}
