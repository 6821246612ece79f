#pragma once

// The window a graph belongs to: the video renderer's window is its child, the graph's events arrive
// here as WM_GRAPHNOTIFY and go to the graph, and while no video is shown it paints black with a line of
// text at the bottom. Files dropped on it are offered one by one to its listeners until one takes a file.
// Made by its owner (as a child, or in place of a dialog's static control), which also enables drops.

#include "graphkit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/String.h"
#include "ui/afx/Wnd.h"

class CDirectShowGraph;
class CDirectoryPath;
class CFilePath;
class CPath;
class CPointerList;

enum EWindowMessage : LONG
{
    // a: the dropped file's path (const char*); b: bool* accepted flag, false on entry, set by a taker
    MessageFileDropped = 21773488,
};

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

    // Offer a dropped path: a folder's entries in order, a file as MessageFileDropped; true when taken.
    // The list is passed on and not used.
    bool ImportPath(CPath* path, CPointerList* list);
    bool ImportPath(CDirectoryPath* path, CPointerList* list);
    bool ImportPath(CFilePath* path, CPointerList* list);

protected:
    afx_msg LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    // The dropped paths in drop order, up to the first one taken.
    afx_msg void OnDropFiles(HDROP drop);

    CString mDrawText;
    CDirectShowGraph* mGraph = nullptr; // borrowed

    DECLARE_MESSAGE_MAP()
};
