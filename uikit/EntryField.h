#pragma once

// An edit field that tells its listeners when the user has committed its value: on Enter and when it
// loses the focus, it broadcasts MessageEntryCommitted with a = the field (its CEdit base).

#include "uikit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/Controls.h"

enum EEntryMessage : LONG
{
    MessageEntryCommitted = 2275643 // a: the control (CEntryField: its CEdit; CEntryCombo: its CBroadcaster)
};

class UIKIT_API CEntryField : public CEdit, public CBroadcaster
{
public:
    CEntryField() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A border asked for becomes the sunken client edge (edit fields of the toolkit share the look).
    static void UseSunkenEdge(CREATESTRUCT& cs);

protected:
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* newWnd);

    DECLARE_MESSAGE_MAP()
};
