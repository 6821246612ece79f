/*
 * Hosts the controls of a folder path and leaves the work to mController. DoDataExchange attaches
 * the controls, OnInitDialog passes them to the controller and sets up one locator per control,
 * and OnSize then moves them. Button clicks are forwarded to the controller.
 */
#include "mediapanels/DirectoryPathPanel.h"

#include "mediapanels/PanelUtils.h"
#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CDirectoryPathPanel, CPanel)
ON_BN_CLICKED(IDC_PATH_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PATH_EXPLORE, OnExplore)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDirectoryPathPanel::CDirectoryPathPanel(CWnd* parent)
    : CPanel(IDD_DIRECTORY_PATH_PANEL, parent), mController(false)
{
}

void CDirectoryPathPanel::SetText(const char* text)
{
    // Text set before the label has a window is dropped, not kept for later.
    if (mLabel.m_hWnd)
        mLabel.SetWindowText(text);
}

void CDirectoryPathPanel::AlignRightWith(CWnd* window)
{
    if (m_hWnd && mPathField.m_hWnd)
        UPanelUtils::AlignRightWith(*this, mPathField, window);
}

CString CDirectoryPathPanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CDirectoryPathPanel::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_PATH_EXPLORE, mExploreButton);
    DDX_Control(dx, IDC_PATH_LABEL, mLabel);
    DDX_Control(dx, IDC_PATH_FIELD, mPathField);
    DDX_Control(dx, IDC_PATH_BROWSE, mBrowseButton);
}

BOOL CDirectoryPathPanel::OnInitDialog()
{
    // The base call comes first, since the lines below need the controls that DoDataExchange
    // attaches.
    CPanel::OnInitDialog();
    UPanelUtils::SetButtonIcon(mExploreButton, IDI_OPEN_FOLDER);
    mController.SetControls(&mPathField, &mBrowseButton, &mExploreButton);
    // A file may have been set before the controls existed, so its path is shown now.
    mController.Refresh();
    UPanelUtils::Locate(mLabelLocator, mLabel, 0, 0, 256, 256);
    UPanelUtils::Locate(mFieldLocator, mPathField, 0, 256, 256, 256);
    UPanelUtils::Locate(mBrowseLocator, mBrowseButton, 256, 256, 256, 256);
    UPanelUtils::Locate(mExploreLocator, mExploreButton, 256, 256, 256, 256);
    return TRUE;
}

void CDirectoryPathPanel::OnBrowse()
{
    mController.PromptFilePath();
}

void CDirectoryPathPanel::OnExplore()
{
    mController.BrowseDirectory();
}

void CDirectoryPathPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    // A size message can arrive while the dialog is being created, before the controls are
    // attached and the locators are set up.
    if (!mPathField.m_hWnd)
        return;
    for (CWindowLocator* locator : {&mLabelLocator, &mFieldLocator, &mBrowseLocator, &mExploreLocator})
        locator->Move();
}
