#include "objectviews/ObjectNodeWindow.h"

#include "objectviews/ObjectNode.h"
#include "ui/afx/DC.h"

IMPLEMENT_DYNAMIC(CObjectNodeWindow, CWnd)

BEGIN_MESSAGE_MAP(CObjectNodeWindow, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CObjectNodeWindow::CObjectNodeWindow() = default;

CObjectNodeWindow::~CObjectNodeWindow()
{
    if (m_hWnd)
        DestroyWindow();
    delete mIndicator;
}

void CObjectNodeWindow::Draw(CDC* dc)
{
    DrawBackground(dc);
    DrawDisplays(dc);
}

void CObjectNodeWindow::DrawBackground(CDC*) {}

void CObjectNodeWindow::DrawDisplays(CDC* dc)
{
    const double xScale = GetXScale();
    const double yScale = GetYScale();
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        DrawDisplay(dc, GetChildDisplay(i), xScale, yScale, GetXOrigin(), GetYOrigin());
}

void CObjectNodeWindow::DrawDisplay(CDC* dc, CObjectDisplay* display, double xScale, double yScale,
                                    int xOrigin, int yOrigin)
{
    if (auto* node = dynamic_cast<CObjectNode*>(display))
        node->Draw(dc, xScale, yScale, xOrigin, yOrigin);
}

double CObjectNodeWindow::GetXScale()
{
    return 1.0;
}

double CObjectNodeWindow::GetYScale()
{
    return 1.0;
}

int CObjectNodeWindow::GetXOrigin()
{
    return 0;
}

int CObjectNodeWindow::GetYOrigin()
{
    return 0;
}

CObjectNode* CObjectNodeWindow::DragDisplay(CPoint& point, double xScale, double yScale, int xOrigin,
                                            int yOrigin)
{
    for (int i = 0; i < GetChildDisplayCount(); ++i)
    {
        auto* node = dynamic_cast<CObjectNode*>(GetChildDisplay(i));
        if (node && StartDragging(node, point, xScale, yScale, xOrigin, yOrigin))
            return node;
    }
    return nullptr;
}

bool CObjectNodeWindow::StartDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                      int xOrigin, int yOrigin)
{
    if (!node)
        return false;
    objectviews::CDragIndicator* indicator = node->StartDragging(point, xScale, yScale, xOrigin, yOrigin);
    if (!indicator)
        return false;
    delete mIndicator;
    mIndicator = indicator;
    return true;
}

bool CObjectNodeWindow::StopDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                     int xOrigin, int yOrigin)
{
    if (!node)
        return false;
    // Held here while the hooks run: a drag action that removes the node ends the drag meanwhile.
    objectviews::CDragIndicator* indicator = mIndicator;
    mIndicator = nullptr;
    node->StopDragging(indicator, point, xScale, yScale, xOrigin, yOrigin);
    node->DragAction(indicator, xScale, yScale, xOrigin, yOrigin);
    delete indicator;
    return true;
}

bool CObjectNodeWindow::ProcessDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                        int xOrigin, int yOrigin)
{
    if (!node)
        return false;
    node->ProcessDragging(mIndicator, point, xScale, yScale, xOrigin, yOrigin);
    return true;
}

CObjectDisplay* CObjectNodeWindow::CreateChildDisplay(CPersistObject* object)
{
    return object ? new CObjectNode(this) : nullptr;
}

LONG_PTR CObjectNodeWindow::CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject*, int)
{
    return reinterpret_cast<LONG_PTR>(child);
}

void CObjectNodeWindow::DisposeChildDisplayHandle(CObjectDisplay* child)
{
    // What the feedback shows may be going with the node: it is painted over, not drawn again.
    if (child && child == static_cast<CObjectDisplay*>(mDraggedNode))
        AbandonDrag(false);
}

LONG_PTR CObjectNodeWindow::GetChildDisplayHandle(CObjectDisplay* child)
{
    return reinterpret_cast<LONG_PTR>(child);
}

void CObjectNodeWindow::Redraw()
{
    if (m_hWnd)
        InvalidateRect(nullptr, FALSE);
}

void CObjectNodeWindow::AbandonDrag(bool hideFeedback)
{
    if (!mDraggedNode)
        return;
    mDraggedNode = nullptr;
    if (mIndicator && hideFeedback)
        mIndicator->Refresh(false);
    delete mIndicator;
    mIndicator = nullptr;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Redraw();
}

void CObjectNodeWindow::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CObjectNodeWindow::OnLButtonDown(UINT flags, CPoint point)
{
    mDraggedNode = DragDisplay(point, GetXScale(), GetYScale(), GetXOrigin(), GetYOrigin());
    if (mDraggedNode)
        SetCapture();
    CWnd::OnLButtonDown(flags, point);
}

void CObjectNodeWindow::OnMouseMove(UINT flags, CPoint point)
{
    if (mDraggedNode)
        ProcessDragging(mDraggedNode, point, GetXScale(), GetYScale(), GetXOrigin(), GetYOrigin());
    CWnd::OnMouseMove(flags, point);
}

void CObjectNodeWindow::OnLButtonUp(UINT flags, CPoint point)
{
    if (mDraggedNode)
    {
        StopDragging(mDraggedNode, point, GetXScale(), GetYScale(), GetXOrigin(), GetYOrigin());
        mDraggedNode = nullptr;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

void CObjectNodeWindow::OnLButtonDblClk(UINT flags, CPoint point)
{
    CWnd::OnLButtonDblClk(flags, point);
}

void CObjectNodeWindow::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the mouse in the middle of a drag: it will not see its button released here.
    if (mDraggedNode && (!wnd || wnd->m_hWnd != m_hWnd))
        AbandonDrag(true);
    CWnd::OnCaptureChanged(wnd);
}

void CObjectNodeWindow::OnDestroy()
{
    SetObject(nullptr);
    AbandonDrag(false);
    CWnd::OnDestroy();
}
