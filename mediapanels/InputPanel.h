#pragma once

// The input's video and sound facts on two tabs.

#include "mediapanels/AudioInputPanel.h"
#include "mediapanels/Export.h"
#include "mediapanels/VideoInputPanel.h"

#include "uikit/Panel.h"

class CVideoInput;

class MEDIAPANELS_API CInputPanel : public CPanel
{
public:
    explicit CInputPanel(CWnd* parent = nullptr);

    // The video tab shows the input's video facts, the audio tab its sound's; null unbinds both.
    void SetVideoInput(CVideoInput* input);
    // The tab chosen shows its panel.
    void DisplayWindow();

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeTabs(NMHDR*, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);

    CAudioInputPanel mAudioPanel;
    CVideoInputPanel mVideoPanel;
    CTabCtrl mTabs;

    DECLARE_MESSAGE_MAP()
};
