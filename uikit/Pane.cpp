#include "uikit/Pane.h"

BEGIN_MESSAGE_MAP(CPane, CWnd)
END_MESSAGE_MAP()

BOOL CPane::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}
