/*
 * Declares a two-tab dialog panel that owns both pages and passes the video input to one and the
 * video type to the other, so that a caller deals with this panel alone.
 */
#pragma once

// A conversion's input and output on two tabs.

#include "mediapanels/Export.h"
#include "mediapanels/InputPanel.h"
#include "mediapanels/OutputPanel.h"

#include "uikit/Panel.h"

class MEDIAPANELS_API CVideoConvertPanel : public CPanel
{
public:
    explicit CVideoConvertPanel(CWnd* parent = nullptr);

    void SetVideoInput(CVideoInput* input) { mInputPanel.SetVideoInput(input); }
    void SetVideoType(CVideoType* type) { mOutputPanel.SetVideoType(type); }
    // The tab chosen shows its panel.
    void DisplayWindow();

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeTabs(NMHDR*, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Both pages are members, so they live as long as the panel whose tab control is their parent.
    CInputPanel mInputPanel;
    COutputPanel mOutputPanel;
    CTabCtrl mTabs;

    DECLARE_MESSAGE_MAP()
};
