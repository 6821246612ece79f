#pragma once

// The window a graph belongs to: the video renderer's window is its child, the graph's events arrive
// here as WM_GRAPHNOTIFY and go to the graph, and while no video is shown it paints black with a line of
// text at the bottom. Made by its owner (as a child, or in place of a dialog's static control).

#include "graphkit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/String.h"
#include "ui/afx/Wnd.h"

class CDirectShowGraph;

class GRAPHKIT_API CDirectShowWindow : public CWnd, public CBroadcaster
{
public:
    CDirectShowWindow() = default;
    // Detaches a graph still attached.
    ~CDirectShowWindow() override;

    // Painted at the next WM_PAINT.
    void SetDrawText(const char* text) { mDrawText = text; }
    const CString& GetDrawText() const { return mDrawText; }

    // Called by CDirectShowGraph::SetVideoWindow: the old graph loses its display and notify window, the
    // new one gets this window for both.
    void SetGraph(CDirectShowGraph* graph);
    CDirectShowGraph* GetGraph() const { return mGraph; }

protected:
    afx_msg LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();

    CString mDrawText;
    CDirectShowGraph* mGraph = nullptr; // borrowed

    DECLARE_MESSAGE_MAP()
};
