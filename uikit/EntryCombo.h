#pragma once

// A combo box that tells its listeners when the user has committed its value: on Enter and when it loses
// the focus, it broadcasts MessageEntryCommitted with a = its CBroadcaster part.

#include "uikit/EntryField.h"
#include "uikit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/Controls.h"

class UIKIT_API CEntryCombo : public CComboBox, public CBroadcaster
{
public:
    CEntryCombo() = default;

protected:
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocusNotified();

    DECLARE_MESSAGE_MAP()
};
