#pragma once

// The export dialog: pages over working copies of a job's output file and output type, an output-file page
// and, by container, the video and audio codec pages (AVI) or one Windows Media page. Every committed edit
// goes into the copies, so Cancel leaves the caller's objects as they were and OK hands over the copies.

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/Export.h"
#include "mediapanels/FilePathPanel.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/WindowsMediaPanel.h"
#include "mediapanels/WmVideoWriterMonitor.h"

#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoType.h"
#include "ui/afx/Controls.h"
#include "ui/afx/Dialog.h"

class CVideoInput;

class MEDIAPANELS_API CExportVideoDialog : public CDialog
{
public:
    explicit CExportVideoDialog(CWnd* parent = nullptr);

    // The job's input facts, borrowed; the monitor looks at its size.
    void SetVideoInput(CVideoInput* input) { mVideoInput = input; }
    // Copied into the working copies.
    void SetFile(CPersistFile& file) { mFile = file; }
    void SetVideoType(CVideoType& type) { mVideoType = type; }
    // The working copies, for the caller to copy back after OK.
    CPersistFile& GetFile() { return mFile; }
    CVideoType& GetVideoType() { return mVideoType; }

    // Shows the page the page combo selects and sets Previous and Next for its place.
    void ReflectPage();

    BOOL OnInitDialog() override;
    // Ends with OK only with an output path; else back to the first page with a message.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeComboPage() { ReflectPage(); }
    afx_msg void OnButtonPrev();
    afx_msg void OnButtonNext();

    CVideoInput* mVideoInput = nullptr;
    CPersistFile mFile;
    CVideoType mVideoType;
    CWmVideoWriterMonitor mMonitor{false};
    CFilePathPanel mFilePage{0, false};
    CVideoCodecPanel mVideoPage;
    CAudioCodecPanel mAudioPage;
    CWindowsMediaPanel mWmPage;
    CStatic mPageArea;
    CButton mNextButton;
    CButton mPreviousButton;
    CComboBox mPageCombo;

    DECLARE_MESSAGE_MAP()
};
