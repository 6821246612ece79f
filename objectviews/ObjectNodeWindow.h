#pragma once

#include "corekit/TopObjectDisplay.h"
#include "objectviews/DragIndicator.h"
#include "objectviews/Export.h"
#include "ui/afx/Wnd.h"

class CDC;
class CObjectNode;

// A plain window that is the root display of a tree of nodes and paints them itself, with a scale and
// an origin for x and y, and lets a node be dragged with the mouse. A display's handle here is its own
// address. Scales and origins are read anew for every paint and every mouse message. UI thread only.
class OBJECTVIEWS_API CObjectNodeWindow : public CWnd, public CTopObjectDisplay
{
    DECLARE_DYNAMIC(CObjectNodeWindow)

public:
    CObjectNodeWindow();
    // Destroys a window still attached, so the nodes go while it exists.
    ~CObjectNodeWindow() override;

    // DrawBackground, then DrawDisplays.
    virtual void Draw(CDC* dc);
    virtual void DrawBackground(CDC* dc);
    // Each child display in order through DrawDisplay, with the scales read once.
    virtual void DrawDisplays(CDC* dc);
    // The node's Draw; nothing for null or a display that is no node.
    virtual void DrawDisplay(CDC* dc, CObjectDisplay* display, double xScale, double yScale, int xOrigin,
                             int yOrigin);
    virtual double GetXScale();
    virtual double GetYScale();
    virtual int GetXOrigin();
    virtual int GetYOrigin();
    // The first child node, in order, that starts a drag at the point; null when none does.
    virtual CObjectNode* DragDisplay(CPoint& point, double xScale, double yScale, int xOrigin, int yOrigin);
    // The node's StartDragging; the window holds the indicator it gives. False for null or none.
    virtual bool StartDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                               int yOrigin);
    // The node's StopDragging and DragAction, then the indicator is deleted. False for null.
    virtual bool StopDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                              int yOrigin);
    virtual bool ProcessDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                                 int yOrigin);

    // The display side.
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index) override;
    // A node that goes during its drag ends the drag first.
    void DisposeChildDisplayHandle(CObjectDisplay* child) override;
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override;
    // Invalidates the whole client area without erasing.
    void Redraw() override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnCaptureChanged(CWnd* wnd);

    DECLARE_MESSAGE_MAP()

private:
    // Ends a drag that cannot finish (its node going, the capture lost): the indicator goes without the
    // node's hooks being run, the capture is given back and the window repaints; hideFeedback first
    // hides what the indicator shows, while all it draws still exists.
    void AbandonDrag(bool hideFeedback);

    CObjectNode* mDraggedNode = nullptr;
    objectviews::CDragIndicator* mIndicator = nullptr;
};
