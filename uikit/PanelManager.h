#pragma once

// The accordion: stacks expand panels in a parent window from a top line down, keeps at most one of them
// expanded, and sizes a top-level parent to end below the last panel.

#include "uikit/ExpandPanel.h"
#include "uikit/Export.h"
#include "uikit/Panel.h"

#include "corekit/Listener.h"
#include "corekit/PointerList.h"
#include "ui/afx/DC.h"

class UIKIT_API CPanelManager : public CListener
{
public:
    CPanelManager() = default;
    ~CPanelManager() override;
    CPanelManager(const CPanelManager&) = delete;
    CPanelManager& operator=(const CPanelManager&) = delete;

    // The top line becomes the parent's current client height.
    void SetParent(CWnd* parent);
    void SetTopLine(int y) { mTopLine = y; }
    // Makes the expand panel in the parent with the child in it, collapsed and shown; nothing unless the
    // parent, the panel and the child are all there. The caller arranges afterwards. Not owned.
    void AddPanel(CExpandPanel* panel, CPanel* child);
    // Makes one more child inside the expand panel.
    void AttachChildPanel(CExpandPanel* panel, CPanel* child);
    // The active panels one below the other, 2 pixels apart, across the parent's width.
    void Arrange();
    void UpdateText();
    // A sunken line above each active panel; the owner calls it from its paint handler.
    void Paint(CDC* dc);
    // Stops listening to the panels and forgets them.
    void Reset();

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;

protected:
    CWnd* mParent = nullptr;
    int mTopLine = 0;
    CPointerList mPanels; // CExpandPanel*
};
