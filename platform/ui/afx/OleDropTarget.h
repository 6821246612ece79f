#pragma once

// Drag and drop between the process's windows: COleDataObject (the data of a drag, as a target sees it)
// and COleDropTarget (the receiving side of one window, answering with DROPEFFECT_* values).

#include "ui/afx/CmdTarget.h"
#include "ui/afx/Point.h"
#include "ui/Export.h"
#include "ui/Ole.h"

class CWnd;

class UI_API COleDataObject
{
public:
    COleDataObject() = default;
    // Borrows the drag data (valid during a drop target's call).
    void Attach(HDRAGDATA data) { mData = data; }
    void Release() { mData = nullptr; }
    HDRAGDATA GetData() const { return mData; }

    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A copy of the format's block, owned by the caller (GlobalFree); null when not offered.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;

private:
    HDRAGDATA mData = nullptr;
};

class UI_API COleDropTarget : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDropTarget)

public:
    COleDropTarget();
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Makes this the window's drop target; FALSE when the window has one already.
    BOOL Register(CWnd* wnd);
    void Revoke();

    // The answers of the target; by default nothing is accepted.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);

    HWND m_hWnd = nullptr;

private:
    class CSink;
    CSink* mSink;
};
