#include "uikit/PlainFrame.h"

IMPLEMENT_DYNCREATE(CPlainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CPlainFrame, CFrameWnd)
END_MESSAGE_MAP()

BOOL CPlainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPCHILDREN;
    cs.style &= ~static_cast<LONG>(WS_BORDER);
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return TRUE;
}
