#pragma once

// The output type: the container choice over either the video and audio codec tabs (AVI) or the Windows
// Media panel (WMV).

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/Export.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/VideoTypeController.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "corekit/Listener.h"
#include "uikit/Panel.h"

class CVideoType;

class MEDIAPANELS_API COutputPanel : public CPanel, public CListener
{
public:
    explicit COutputPanel(CWnd* parent = nullptr);
    ~COutputPanel() override;

    // Binds the type and its codecs to the panels; null unbinds them.
    void SetVideoType(CVideoType* type);
    // AVI: the codec tabs with the chosen tab's panel; WMV: the Windows Media panel; other containers
    // change nothing.
    void DisplayWindow();

    // The container and its codec's summary.
    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeFileType() { mTypeController.EnterSplitterType(); }
    afx_msg void OnSelchangeTabs(NMHDR*, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);

    CVideoTypeController mTypeController{false};
    CVideoCodecPanel mVideoPanel;
    CAudioCodecPanel mAudioPanel;
    CWindowsMediaPanel mWmPanel{false};
    CTabCtrl mTabs;
    CComboBox mFileTypeCombo;
    CVideoType* mType = nullptr;

    DECLARE_MESSAGE_MAP()
};
