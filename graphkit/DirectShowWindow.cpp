#include "graphkit/DirectShowWindow.h"

#include "graphkit/DirectShowGraph.h"

#include "ui/afx/DC.h"
#include "ui/WinGdi.h"
#include "uikit/DrawingUtils.h"

BEGIN_MESSAGE_MAP(CDirectShowWindow, CWnd)
ON_MESSAGE(WM_GRAPHNOTIFY, OnGraphNotify)
ON_WM_PAINT()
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
