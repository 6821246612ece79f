#pragma once

// The audio output type: the container choice over the audio codec panel or the Windows Media panel, in
// the place of the codec area; the type controller decides which shows.

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/Export.h"
#include "mediapanels/VideoTypeController.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "uikit/Panel.h"
#include "uikit/WindowLocator.h"

class CVideoType;

class MEDIAPANELS_API CAudioOutputPanel : public CPanel
{
public:
    // The first argument is reserved.
    explicit CAudioOutputPanel(unsigned long reserved = 0, CWnd* parent = nullptr);

    // The type, its audio codec and its Windows Media codec; null unbinds them.
    void SetVideoType(CVideoType* type);

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnSelchangeFileType() { mTypeController.EnterSplitterType(); }
    afx_msg void OnSize(UINT type, int cx, int cy);

    CVideoTypeController mTypeController{true};
    CAudioCodecPanel mAudioPanel;
    CWindowsMediaPanel mWmPanel{true};
    CWindowLocator mAudioLocator;
    CWindowLocator mWmLocator;
    CComboBox mFileTypeCombo;

    DECLARE_MESSAGE_MAP()
};
