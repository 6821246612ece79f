#include "graphkit/DirectShowWindow.h"

#include "graphkit/DirectShowGraph.h"

#include "ui/afx/DC.h"
#include "ui/ShellApi.h"
#include "ui/WinGdi.h"
#include "uikit/CursorGuards.h"
#include "uikit/DrawingUtils.h"
#include "uikit/DropFileList.h"
#include "uikit/Path.h"

BEGIN_MESSAGE_MAP(CDirectShowWindow, CWnd)
ON_MESSAGE(WM_GRAPHNOTIFY, OnGraphNotify)
ON_WM_PAINT()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CDirectShowWindow::~CDirectShowWindow()
{
    SetGraph(nullptr);
}

void CDirectShowWindow::SetGraph(CDirectShowGraph* graph)
{
    if (graph == mGraph)
        return;
    CDirectShowGraph* old = mGraph;
    // Cleared first: the old graph's SetVideoWindow(null) below finds nothing more to detach here.
    mGraph = nullptr;
    if (old)
    {
        old->SetDisplayWindow(nullptr);
        old->SetNotifyWindow(nullptr);
        // Attached from this side, the old graph still names this window: it lets it go too, so it never
        // detaches this window's next graph or reaches a destroyed window.
        if (old->GetVideoWindow() == this)
            old->SetVideoWindow(nullptr);
    }
    mGraph = graph;
    if (!graph)
        return;
    // The graph leaves its previous window before it gets this one's handle.
    graph->SetVideoWindow(this);
    graph->SetDisplayWindow(m_hWnd);
    graph->SetNotifyWindow(m_hWnd);
}

LRESULT CDirectShowWindow::OnGraphNotify(WPARAM wParam, LPARAM lParam)
{
    if (mGraph)
        mGraph->HandleEvent(wParam, lParam);
    return 0;
}

void CDirectShowWindow::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    UDrawingUtils::FillRect(&dc, &client, ULONG(0));
    if (mDrawText.IsEmpty())
        return;
    CFont* old = dc.SelectObject(UDrawingUtils::GetFont());
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(mDrawText, &client, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM | DT_CENTER);
    dc.SelectObject(old);
}

void CDirectShowWindow::OnDropFiles(HDROP drop)
{
    {
        StWaitCursor wait;
        CDropFileList paths(drop);
        for (int i = 0; i < paths.GetPathCount(); ++i)
            if (ImportPath(paths.GetPath(i), nullptr))
                break;
    }
    Default();
    // The drop's memory is the receiver's to free.
    DragFinish(drop);
}

bool CDirectShowWindow::ImportPath(CPath* path, CPointerList* list)
{
    if (!path)
        return false;
    if (path->IsDir())
        return ImportPath(static_cast<CDirectoryPath*>(path), list);
    return ImportPath(static_cast<CFilePath*>(path), list);
}

bool CDirectShowWindow::ImportPath(CDirectoryPath* path, CPointerList* list)
{
    if (!path)
        return false;
    for (int i = 0; i < path->GetPathCount(); ++i)
        if (ImportPath(path->GetPath(i), list))
            return true;
    return false;
}

bool CDirectShowWindow::ImportPath(CFilePath* path, CPointerList*)
{
    if (!path)
        return false;
    bool accepted = false;
    Broadcast(MessageFileDropped, static_cast<const char*>(path->GetFilePath()), &accepted);
    return accepted;
}
