#pragma once

// The panel of a folder path: a label, the path field that stretches with the panel, a browse button and a
// button that opens the folder in the shell.

#include "mediapanels/DirectoryPathController.h"
#include "mediapanels/Export.h"

#include "uikit/EntryField.h"
#include "uikit/Panel.h"
#include "uikit/WindowLocator.h"

class MEDIAPANELS_API CDirectoryPathPanel : public CPanel
{
public:
    explicit CDirectoryPathPanel(CWnd* parent = nullptr);
    ~CDirectoryPathPanel() override = default;

    void SetFile(CPersistFile* file) { mController.SetObject(file); }
    void SetOpenFile(bool openFile) { mController.SetOpenFile(openFile); }
    void EnterFilePath() { mController.EnterFilePath(); }
    // The label's text.
    void SetText(const char* text);
    // Widens or narrows the panel so that its path field ends where the window ends (both in one parent).
    void AlignRightWith(CWnd* window);
    CDirectoryPathController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnBrowse();
    afx_msg void OnExplore();
    afx_msg void OnSize(UINT type, int cx, int cy);

    CDirectoryPathController mController;
    CWindowLocator mLabelLocator;
    CWindowLocator mFieldLocator;
    CWindowLocator mBrowseLocator;
    CWindowLocator mExploreLocator;
    CButton mExploreButton;
    CStatic mLabel;
    CEntryField mPathField;
    CButton mBrowseButton;

    DECLARE_MESSAGE_MAP()
};
