/*
 * Declares a dialog panel that owns the controls and the controller working on them, and forwards
 * its messages to that controller.
 */
#pragma once

// The input video's facts, with its aspect ratio open to correction.

#include "mediapanels/Export.h"
#include "mediapanels/VideoInfoController.h"

#include "uikit/EntryCombo.h"
#include "uikit/Panel.h"

class MEDIAPANELS_API CVideoInputPanel : public CPanel
{
public:
    explicit CVideoInputPanel(CWnd* parent = nullptr);

    // May be called before the dialog exists: the controller then has no controls, and
    // OnInitDialog draws the video later.
    void SetVideoInfo(CVideoInfo* info) { mController.SetVideoInfo(info); }
    CVideoInfoController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    // Handles list choices only; typed text reaches the controller through its ListenToMessage.
    afx_msg void OnSelchangeAspectRatio() { mController.EnterAspectRatio(); }
    afx_msg void OnReset() { mController.ResetAspectRatio(); }

    CVideoInfoController mController;
    CEntryCombo mAspectRatioCombo;
    CStatic mFrameRateText;
    CStatic mHeightText;
    CStatic mWidthText;

    DECLARE_MESSAGE_MAP()
};
