#pragma once

// Edits the output size and frame rate of a working copy of a video writer setting; the setting's
// rules (at least 32, a multiple of 4) show in the fields at once.

#include "mediapanels/Export.h"

#include "corekit/Listener.h"
#include "mediamodel/AudioWriterSetting.h"
#include "ui/afx/Dialog.h"
#include "uikit/EntryField.h"

class MEDIAPANELS_API CResizeVideoDialog : public CDialog, public CListener
{
public:
    explicit CResizeVideoDialog(CWnd* parent = nullptr);
    ~CResizeVideoDialog() override;

    // Copied into the working setting.
    void SetSetting(CVideoWriterSetting& setting) { mSetting = setting; }
    CVideoWriterSetting& GetSetting() { return mSetting; }

    void EnterWidth();
    void EnterHeight();
    void EnterFrameRate();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectFrameRate();

    BOOL OnInitDialog() override;
    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnClose();

    CVideoWriterSetting mSetting;
    CEntryField mFrameRateField;
    CEntryField mHeightField;
    CEntryField mWidthField;

    DECLARE_MESSAGE_MAP()
};
