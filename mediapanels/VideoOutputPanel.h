#pragma once

// The output type as an accordion: the container choice, then collapsible video and audio codec
// sections (AVI) or the Windows Media panel (WMV); the type controller shows and hides them.

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/Export.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/VideoTypeController.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "uikit/ExpandPanel.h"
#include "uikit/Panel.h"
#include "uikit/PanelManager.h"

class CVideoType;

class MEDIAPANELS_API CVideoOutputPanel : public CPanel
{
public:
    explicit CVideoOutputPanel(CWnd* parent = nullptr);

    void SetVideoType(CVideoType* type);

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeFileType();
    afx_msg void OnPaint();

    CVideoTypeController mTypeController{false};
    CPanelManager mPanelManager;
    CExpandPanel mVideoExpandPanel;
    CVideoCodecPanel mVideoPanel;
    CExpandPanel mAudioExpandPanel;
    CAudioCodecPanel mAudioPanel;
    CWindowsMediaPanel mWmPanel{false};
    CStatic mCodecArea;
    CComboBox mFileTypeCombo;

    DECLARE_MESSAGE_MAP()
};
