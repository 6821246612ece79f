#pragma once

// One fold of an accordion: a title line with a toggle button above one or more child panels. Expand and
// Collaps only announce the wish; the panel manager shows and hides. Collapsed, the title sums up the
// child panels' settings (red when one of them is incomplete).

#include "uikit/BitmapCheckBox.h"
#include "uikit/ColorStatic.h"
#include "uikit/Export.h"
#include "uikit/Panel.h"

#include "corekit/Broadcaster.h"
#include "corekit/PointerList.h"

enum EPanelMessage : LONG
{
    MessagePanelExpanded = 775340,  // a: the expand panel
    MessagePanelCollapsed = 775341, // a: the expand panel
    MessagePanelActivated = 775342, // a: the expand panel, b: its active flag (bool*)
};

class UIKIT_API CExpandPanel : public CPanel, public CBroadcaster
{
public:
    explicit CExpandPanel(CWnd* parent = nullptr);

    void SetText(const char* text) { mText = text; }
    void SetIndentX(int indent) { mIndentX = indent; }
    void SetIndentY(int indent) { mIndentY = indent; }

    // Places the (made) child below the title or below the last child, shows it and grows the native
    // rectangle to hold it; a null child is ignored. The children are not owned.
    void AddChildPanel(CPanel* child);

    void Expand();
    void Collaps();
    void ExpandSelf();
    void CollapsSelf();
    // The first child's own visible flag, whatever its parents show; false without children.
    bool IsExpanded();
    // Whether the panel takes part in the arrangement.
    void Activate(bool active);
    bool IsActive() const { return mActive; }
    // The native rectangle; collapsed, it ends where the children start.
    CRect GetExpanderRect(bool expanded);
    void ShowText();

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnToggle();
    afx_msg void OnPaint();

    CString mText;
    int mIndentX = 4;
    int mIndentY = 4;
    CPointerList mChildren; // CPanel*
    int mChildTop = 0;
    bool mActive = true;
    CBitmapCheckBox mToggle;
    CStatic mMarker;
    CColorStatic mTitle;

    DECLARE_MESSAGE_MAP()
};
