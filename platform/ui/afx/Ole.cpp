/*
 * Connects the window system's drag and drop to overridable methods. COleDropTarget registers a
 * private sink for one window; the sink wraps the dragged data in a COleDataObject and passes it
 * to the target's virtual methods. COleDataSource holds the offered blocks and runs the drag from
 * the other side.
 */
#include "ui/afx/OleDataSource.h"
#include "ui/afx/OleDropTarget.h"

#include "ui/afx/Wnd.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    return mData && ::IsDragDataAvailable(mData, format);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const
{
    return mData ? ::GetDragData(mData, format) : nullptr;
}

// Hands the window system's calls to the target's virtual answers.
class COleDropTarget::CSink : public IDropTargetSink
{
public:
    explicit CSink(COleDropTarget& target) : mTarget(target) {}

    DROPEFFECT OnDragEnter(HWND window, HDRAGDATA data, DWORD keyState, POINT point) override
    {
        // Lives on the stack for this one call, so an override must not keep the pointer it gets.
        COleDataObject object;
        object.Attach(data);
        return mTarget.OnDragEnter(CWnd::FromHandle(window), &object, keyState, CPoint(point));
    }
    DROPEFFECT OnDragOver(HWND window, HDRAGDATA data, DWORD keyState, POINT point) override
    {
        COleDataObject object;
        object.Attach(data);
        return mTarget.OnDragOver(CWnd::FromHandle(window), &object, keyState, CPoint(point));
    }
    void OnDragLeave(HWND window) override { mTarget.OnDragLeave(CWnd::FromHandle(window)); }
    BOOL OnDrop(HWND window, HDRAGDATA data, DROPEFFECT effect, POINT point) override
    {
        COleDataObject object;
        object.Attach(data);
        return mTarget.OnDrop(CWnd::FromHandle(window), &object, effect, CPoint(point));
    }

private:
    COleDropTarget& mTarget;
};

COleDropTarget::COleDropTarget() : mSink(new CSink(*this)) {}

COleDropTarget::~COleDropTarget()
{
    // Has to come before the delete, as the window is registered with mSink until then.
    Revoke();
    delete mSink;
}

BOOL COleDropTarget::Register(CWnd* wnd)
{
    // One target serves one window at a time; Revoke frees it for another.
    if (!wnd || !wnd->m_hWnd || m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(wnd->m_hWnd, mSink)))
        return FALSE;
    // Set only after success, so Revoke leaves a failed registration alone.
    m_hWnd = wnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The window may have been destroyed before the target.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

COleDataSource::COleDataSource() : mData(::CreateDragData()) {}

COleDataSource::~COleDataSource()
{
    ::DestroyDragData(mData);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL memory)
{
    ::SetDragData(mData, format, memory);
}

void COleDataSource::Empty()
{
    ::DestroyDragData(mData);
    // A fresh handle keeps the source usable for further CacheGlobalData calls.
    mData = ::CreateDragData();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects)
{
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = ::DoDragDrop(mData, allowedEffects, &effect);
    // Any result but a completed drop, a failure included, reports no effect, whatever was written
    // to effect.
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
