#pragma once

// The panel of a file path: a label, the path field that stretches with the panel, a browse button and
// buttons that open the file and its folder in the shell. The export dialog shows it on its own template.

#include "mediapanels/Export.h"
#include "mediapanels/FilePathController.h"

#include "uikit/EntryField.h"
#include "uikit/Panel.h"
#include "uikit/WindowLocator.h"

class MEDIAPANELS_API CFilePathPanel : public CPanel
{
public:
    // reserved: pass 0. Template 11034 unless SetId chooses another before the panel is made.
    CFilePathPanel(ULONG reserved, bool openFile, CWnd* parent = nullptr);
    ~CFilePathPanel() override = default;

    void SetFile(CPersistFile* file) { mController.SetFile(file); }
    void SetOpenFile(bool openFile) { mController.SetOpenFile(openFile); }
    void SetIsDirectory(bool isDirectory) { mController.SetIsDirectory(isDirectory); }
    void SetMediaType(LONG mediaType) { mController.SetMediaType(mediaType); }
    void SetMediaInfo(CMediaInfo* mediaInfo) { mController.SetMediaInfo(mediaInfo); }
    void EnterFilePath() { mController.EnterFilePath(); }
    // The label's text.
    void SetText(const char* text);
    // Widens or narrows the panel so that its path field ends where the window ends (both in one parent).
    void AlignRightWith(CWnd* window);
    CFilePathController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBrowse();
    afx_msg void OnPlay();
    afx_msg void OnFolder();
    afx_msg void OnSize(UINT type, int cx, int cy);

    CFilePathController mController;
    CWindowLocator mLabelLocator;
    CWindowLocator mFieldLocator;
    CWindowLocator mBrowseLocator;
    CWindowLocator mPlayLocator;
    CWindowLocator mFolderLocator;
    CButton mFolderButton;
    CButton mPlayButton;
    CButton mBrowseButton;
    CEntryField mPathField;
    CStatic mLabel;

    DECLARE_MESSAGE_MAP()
};
