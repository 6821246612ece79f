/*
 * Runs a dialog whose three entry fields and one video writer setting are kept in step in both
 * directions. A committed entry reaches ListenToMessage, which calls the matching Enter method to
 * store it in the setting; a notification from the setting reaches Respond, which calls the
 * matching Reflect method to rewrite the field. The dialog works on its own mSetting, so callers
 * set that before and read it back afterwards.
 */
#include "mediapanels/ResizeVideoDialog.h"

#include "mediapanels/ControllerUtils.h"
#include "mediapanels/Resource.h"

#include "mediamodel/ModelCodes.h"
#include "ui/afx/DataExchange.h"
#include "win32/NumberText.h"

CResizeVideoDialog::CResizeVideoDialog(CWnd* parent) : CDialog(IDD_RESIZE_VIDEO, parent)
{
    // Listening starts here, before any window exists, so a notification can arrive while the
    // fields have no handle; the Reflect methods test for that.
    mSetting.AddListener(this);
}

CResizeVideoDialog::~CResizeVideoDialog() = default;

void CResizeVideoDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FRAME_RATE_FIELD, mFrameRateField);
    DDX_Control(dx, IDC_HEIGHT_FIELD, mHeightField);
    DDX_Control(dx, IDC_WIDTH_FIELD, mWidthField);
}

BOOL CResizeVideoDialog::OnInitDialog()
{
    // The base call comes first because the lines below use the field windows that DoDataExchange
    // attaches.
    CDialog::OnInitDialog();
    mWidthField.AddListener(this);
    mHeightField.AddListener(this);
    mFrameRateField.AddListener(this);
    mWidthField.SetFocus();
    ReflectWidth();
    ReflectHeight();
    ReflectFrameRate();
    // The focus is in the width field already.
    return FALSE;
}

bool CResizeVideoDialog::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageEntryCommitted)
    {
        // The fields announce themselves by their CEdit part.
        if (a == static_cast<const CEdit*>(&mWidthField))
            EnterWidth();
        else if (a == static_cast<const CEdit*>(&mHeightField))
            EnterHeight();
        else if (a == static_cast<const CEdit*>(&mFrameRateField))
            EnterFrameRate();
        // A commit counts as handled even when it came from none of the three fields.
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}

bool CResizeVideoDialog::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyVideoWriterSettingWidth:
            ReflectWidth();
            return true;
        case NotifyVideoWriterSettingHeight:
            ReflectHeight();
            return true;
        case NotifyVideoWriterSettingFrameRate:
            ReflectFrameRate();
            return true;
        default:
            return CListener::Respond(code, sender, value1, value2);
    }
}

// An entry that does not parse is 0, which the setting's rules then raise.
void CResizeVideoDialog::EnterWidth()
{
    // If the setter returns false, the field is rewritten from the setting, so that the typed text
    // does not stay beside a different stored value. After a true result the redraw is left to
    // Respond.
    if (!mSetting.SetWidth(UControllerUtils::GetSize(&mWidthField)))
        ReflectWidth();
}

void CResizeVideoDialog::EnterHeight()
{
    if (!mSetting.SetHeight(UControllerUtils::GetSize(&mHeightField)))
        ReflectHeight();
}

void CResizeVideoDialog::EnterFrameRate()
{
    // The rate is parsed as a floating-point number, unlike the two sizes, so a fraction such as
    // 29.97 can be entered.
    if (!mSetting.SetFrameRate(UNumberText::Atof(UControllerUtils::GetText(&mFrameRateField))))
        ReflectFrameRate();
}

void CResizeVideoDialog::ReflectWidth()
{
    if (mWidthField.m_hWnd)
        UControllerUtils::SetNumber(&mWidthField, mSetting.GetWidth());
}

void CResizeVideoDialog::ReflectHeight()
{
    if (mHeightField.m_hWnd)
        UControllerUtils::SetNumber(&mHeightField, mSetting.GetHeight());
}

void CResizeVideoDialog::ReflectFrameRate()
{
    // Two decimals are shown: 30 appears as 30.00 and 23.976 as 23.98.
    if (mFrameRateField.m_hWnd)
        mFrameRateField.SetWindowText(UNumberText::ToText("%.2f", mSetting.GetFrameRate()).c_str());
}

void CResizeVideoDialog::OnClose()
{
    // Undoes the three AddListener calls of OnInitDialog before the base class handles the
    // closing.
    mWidthField.RemoveListener(this);
    mHeightField.RemoveListener(this);
    mFrameRateField.RemoveListener(this);
    CDialog::OnClose();
}

BEGIN_MESSAGE_MAP(CResizeVideoDialog, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()
