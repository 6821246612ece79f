/*
 * Shows a file's path in a dialog panel and passes button clicks to its controller, which does the
 * prompting and opening. When the dialog starts, the controls are attached to their windows,
 * handed to the controller and filled, and then given to locators that move them when the panel is
 * resized.
 */
#include "mediapanels/FilePathPanel.h"

#include "mediapanels/PanelUtils.h"
#include "mediapanels/Resource.h"

#include "uikit/WindowUpdate.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CFilePathPanel, CPanel)
ON_BN_CLICKED(IDC_PATH_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PATH_PLAY, OnPlay)
ON_BN_CLICKED(IDC_PATH_FOLDER, OnFolder)
ON_WM_SIZE()
END_MESSAGE_MAP()

CFilePathPanel::CFilePathPanel(ULONG, bool openFile, CWnd* parent)
    : CPanel(IDD_FILE_PATH_PANEL, parent), mController(openFile)
{
}

void CFilePathPanel::SetText(const char* text)
{
    // A text set before the label has a window is not kept, so call this once the panel has been
    // made.
    if (mLabel.m_hWnd)
        mLabel.SetWindowText(text);
}

void CFilePathPanel::AlignRightWith(CWnd* window)
{
    if (m_hWnd && mPathField.m_hWnd)
        UPanelUtils::AlignRightWith(*this, mPathField, window);
}

CString CFilePathPanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CFilePathPanel::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_PATH_FOLDER, mFolderButton);
    DDX_Control(dx, IDC_PATH_PLAY, mPlayButton);
    DDX_Control(dx, IDC_PATH_BROWSE, mBrowseButton);
    DDX_Control(dx, IDC_PATH_FIELD, mPathField);
    DDX_Control(dx, IDC_PATH_LABEL, mLabel);
}

BOOL CFilePathPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    UPanelUtils::SetButtonIcon(mPlayButton, IDI_PLAY_FILE);
    UPanelUtils::SetButtonIcon(mFolderButton, IDI_OPEN_FOLDER);
    // The base call has to come first: the dialog's data exchange attaches the members to their
    // windows, and the controller needs them attached to fill them.
    mController.SetControls(&mPathField, &mBrowseButton);
    mController.Refresh();
    // The label stays, the field stretches, the buttons follow the right edge; all follow the bottom.
    UPanelUtils::Locate(mLabelLocator, mLabel, 0, 0, 256, 256);
    // The first two numbers set the horizontal behaviour: 0, 0 stays, 0, 256 stretches and 256,
    // 256 shifts.
    UPanelUtils::Locate(mFieldLocator, mPathField, 0, 256, 256, 256);
    UPanelUtils::Locate(mBrowseLocator, mBrowseButton, 256, 256, 256, 256);
    UPanelUtils::Locate(mPlayLocator, mPlayButton, 256, 256, 256, 256);
    UPanelUtils::Locate(mFolderLocator, mFolderButton, 256, 256, 256, 256);
    return TRUE;
}

void CFilePathPanel::OnBrowse()
{
    mController.PromptFilePath();
}

void CFilePathPanel::OnPlay()
{
    mController.OpenFile();
}

void CFilePathPanel::OnFolder()
{
    mController.OpenFolder();
}

void CFilePathPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    // A size message can arrive before the controls are attached, when the locators have nothing
    // to move.
    if (!mPathField.m_hWnd)
        return;
    StWindowUpdate update(this);
    for (CWindowLocator* locator :
         {&mLabelLocator, &mFieldLocator, &mBrowseLocator, &mPlayLocator, &mFolderLocator})
        locator->Move();
}
