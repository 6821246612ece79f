#include "objectviews/ObjectNode.h"

CObjectNode::~CObjectNode() = default;

void CObjectNode::Draw(CDC* dc, double xScale, double yScale, int xOrigin, int yOrigin)
{
    DrawSelf(dc, xScale, yScale, xOrigin, yOrigin);
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (auto* node = dynamic_cast<CObjectNode*>(GetChildDisplay(i)))
            node->Draw(dc, xScale, yScale, xOrigin, yOrigin);
}

void CObjectNode::DrawSelf(CDC*, double, double, int, int) {}

objectviews::CDragIndicator* CObjectNode::StartDragging(CPoint&, double, double, int, int)
{
    return nullptr;
}

void CObjectNode::StopDragging(objectviews::CDragIndicator*, CPoint&, double, double, int, int) {}

void CObjectNode::ProcessDragging(objectviews::CDragIndicator*, CPoint&, double, double, int, int) {}

void CObjectNode::DragAction(objectviews::CDragIndicator*, double, double, int, int) {}

void CObjectNode::Redraw()
{
    GetTopDisplay()->Redraw();
}
