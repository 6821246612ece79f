/*
 * Runs a small wizard over the working copies mFile and mVideoType. OnInitDialog creates the pages
 * for the container and lays each of them over the same page area, so just one may be visible at a
 * time. The combo box selection is the only record of the current page: Previous and Next move it,
 * and ReflectPage then shows the page that matches. OnOK commits a pending path before it lets the
 * dialog close.
 */
#include "mediapanels/ExportVideoDialog.h"

#include "mediapanels/Resource.h"

#include "mediamodel/MediaTypes.h"
#include "ui/afx/DataExchange.h"
#include "uikit/WindowsUtils.h"

CExportVideoDialog::CExportVideoDialog(CWnd* parent) : CDialog(IDD_EXPORT_VIDEO, parent) {}

void CExportVideoDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EXPORT_PAGE_AREA, mPageArea);
    DDX_Control(dx, IDC_EXPORT_NEXT, mNextButton);
    DDX_Control(dx, IDC_EXPORT_PREVIOUS, mPreviousButton);
    DDX_Control(dx, IDC_EXPORT_PAGE_COMBO, mPageCombo);
}

BOOL CExportVideoDialog::OnInitDialog()
{
    // The base call attaches the combo box and the page area, which the lines below use.
    CDialog::OnInitDialog();
    mMonitor.SetVideoInput(mVideoInput);
    mMonitor.SetFile(&mFile);
    mMonitor.SetMedia(&mVideoType);

    // Combo entries are added in the order of the page arrays in ReflectPage, since the selected
    // index picks the page. A new page needs its place in both.
    mPageCombo.AddString("Output File");
    mFilePage.SetId(IDD_FILE_PATH_PAGE);
    mFilePage.CreateInWindow(this);
    mFilePage.SetFile(&mFile);
    mFilePage.SetOpenFile(false);
    // The save prompter offers the file type of the container.
    mFilePage.SetMediaInfo(&mVideoType);
    UWindowsUtils::ReplaceWindow(&mFilePage, &mPageArea);

    // The pages are fixed here: a container changed inside the dialog adds or removes none.
    if (mVideoType.GetSplitterType() == SplitterTypeAvi)
    {
        mPageCombo.AddString("Video Settings");
        mPageCombo.AddString("Audio Settings");
        mVideoPage.SetId(IDD_VIDEO_CODEC_PANEL);
        mVideoPage.CreateInWindow(this);
        // The page edits the codec inside the working copy, so the reference stays valid as long
        // as the dialog object.
        mVideoPage.SetVideoCodec(&mVideoType.GetVideoCodec());
        mVideoPage.SetVideoOutput(&mVideoType.GetVideoOutput());
        UWindowsUtils::ReplaceWindow(&mVideoPage, &mPageArea);
        mAudioPage.SetId(IDD_AUDIO_CODEC_PAGE);
        mAudioPage.CreateInWindow(this);
        mAudioPage.SetAudioCodec(&mVideoType.GetAudioCodec());
        UWindowsUtils::ReplaceWindow(&mAudioPage, &mPageArea);
    }
    else
    {
        mPageCombo.AddString("Windows Media Settings");
        mWmPage.SetId(IDD_WINDOWS_MEDIA_PAGE);
        mWmPage.CreateInWindow(this);
        mWmPage.SetWmCodec(&mVideoType.GetWmCodec());
        mWmPage.SetVideoOutput(&mVideoType.GetVideoOutput());
        UWindowsUtils::ReplaceWindow(&mWmPage, &mPageArea);
    }

    // SetCurSel sends no CBN_SELCHANGE, so ReflectPage has to be called by hand, here and in the
    // button handlers.
    mPageCombo.SetCurSel(0);
    ReflectPage();
    return TRUE;
}

void CExportVideoDialog::ReflectPage()
{
    const int page = mPageCombo.GetCurSel();
    CWnd* shown = nullptr;
    bool last = false;
    if (mVideoType.GetSplitterType() == SplitterTypeAvi)
    {
        CWnd* pages[] = {&mFilePage, &mVideoPage, &mAudioPage};
        // GetCurSel gives -1 when nothing is selected; that must not index the array.
        if (page < 0 || page > 2)
            return;
        shown = pages[page];
        last = page == 2;
        for (CWnd* other : pages)
            if (other != shown)
                other->ShowWindow(SW_HIDE);
    }
    else
    {
        CWnd* pages[] = {&mFilePage, &mWmPage};
        if (page < 0 || page > 1)
            return;
        shown = pages[page];
        last = page == 1;
        for (CWnd* other : pages)
            if (other != shown)
                other->ShowWindow(SW_HIDE);
    }
    shown->ShowWindow(SW_SHOW);
    // On the first of three pages Previous is off and Next on; on index 2 it is the other way
    // round.
    mPreviousButton.EnableWindow(page > 0);
    mNextButton.EnableWindow(!last);
}

void CExportVideoDialog::OnButtonPrev()
{
    const int page = mPageCombo.GetCurSel();
    if (page > 0)
        mPageCombo.SetCurSel(page - 1);
    ReflectPage();
}

void CExportVideoDialog::OnButtonNext()
{
    const int page = mPageCombo.GetCurSel();
    // With three entries, index 1 moves to 2, but at 2 the test 3 < 3 fails and the selection
    // stays.
    if (page >= 0 && page + 1 < mPageCombo.GetCount())
        mPageCombo.SetCurSel(page + 1);
    ReflectPage();
}

void CExportVideoDialog::OnOK()
{
    // A path typed and not yet committed (Enter in the field reaches the default button first) counts.
    if (mFilePage.m_hWnd)
        mFilePage.EnterFilePath();
    // Only an empty path is refused here; whether the file can be written is not tested.
    if (!mFile.GetFilePath().IsEmpty())
    {
        CDialog::OnOK();
        return;
    }
    // The file page is brought up before the message box blocks, so the user sees the field that
    // is meant.
    mPageCombo.SetCurSel(0);
    ReflectPage();
    MessageBox("Please enter a file path.", nullptr, MB_OK);
}

BEGIN_MESSAGE_MAP(CExportVideoDialog, CDialog)
ON_CBN_SELCHANGE(IDC_EXPORT_PAGE_COMBO, OnSelchangeComboPage)
ON_BN_CLICKED(IDC_EXPORT_PREVIOUS, OnButtonPrev)
ON_BN_CLICKED(IDC_EXPORT_NEXT, OnButtonNext)
END_MESSAGE_MAP()
