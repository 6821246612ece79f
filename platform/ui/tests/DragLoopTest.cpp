// Dragging private data between windows of the process: the modal drag of DoDragDrop, started by a press
// and driven through the real widgets, and Qt drags of another process's private data, which are refused.

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/gdi/DragData.h"
#include "ui/Ole.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A target that logs what it is told and answers as it is set up to.
struct SLogSink : IDropTargetSink
{
    UINT format = RegisterClipboardFormat("Drag Loop Test");
    std::vector<std::string> calls;
    POINT last{-1, -1};
    DROPEFFECT answer = DROPEFFECT_MOVE;
    BOOL accept = TRUE;
    std::string payload;
    std::function<void()> onOver;

    DROPEFFECT Answer(HDRAGDATA data) const
    {
        return IsDragDataAvailable(data, format) ? answer : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragEnter(HWND, HDRAGDATA data, DWORD keys, POINT p) override
    {
        calls.push_back(keys & MK_LBUTTON ? "enter+left" : "enter");
        last = p;
        return Answer(data);
    }
    DROPEFFECT OnDragOver(HWND, HDRAGDATA data, DWORD, POINT p) override
    {
        calls.push_back("over");
        last = p;
        if (onOver)
            onOver();
        return Answer(data);
    }
    void OnDragLeave(HWND) override { calls.push_back("leave"); }
    BOOL OnDrop(HWND, HDRAGDATA data, DROPEFFECT effect, POINT p) override
    {
        calls.push_back(effect == DROPEFFECT_MOVE   ? "drop move"
                        : effect == DROPEFFECT_COPY ? "drop copy"
                                                    : "drop");
        last = p;
        HGLOBAL copy = GetDragData(data, format);
        payload.assign(static_cast<const char*>(GlobalLock(copy)), GlobalSize(copy));
        GlobalUnlock(copy);
        GlobalFree(copy);
        return accept;
    }
};

// The source window starts a drag of its data when pressed, as a view does.
struct SSource
{
    UINT format = 0;
    DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    HRESULT result = E_FAIL;
    DWORD effect = 0xFF;
    std::vector<UINT> mouse;
};
SSource* sSource = nullptr;

LRESULT CALLBACK SourceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        sSource->mouse.push_back(message);
    if (message == WM_LBUTTONDOWN)
    {
        HDRAGDATA data = CreateDragData();
        HGLOBAL block = GlobalAlloc(GMEM_FIXED, 5);
        std::memcpy(GlobalLock(block), "hello", 5);
        GlobalUnlock(block);
        SetDragData(data, sSource->format, block);
        sSource->result = DoDragDrop(data, sSource->allowed, &sSource->effect);
        DestroyDragData(data);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DragLoop : public testing::Test
{
protected:
    void SetUp() override
    {
        static bool sRegistered = false;
        if (!sRegistered)
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = SourceProc;
            wc.lpszClassName = "DragLoopSource";
            ASSERT_NE(RegisterClass(&wc), 0);
            sRegistered = true;
        }
        sSource = &source;
        source.format = sink.format;
        from = CreateWindow("DragLoopSource", "", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                            nullptr, nullptr, nullptr);
        to = CreateWindow("STATIC", "", WS_OVERLAPPED | WS_VISIBLE, 300, 10, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
        inner =
            CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 50, 40, 60, 40, to, nullptr, nullptr, nullptr);
        ASSERT_TRUE(from && to && inner);
        ASSERT_EQ(RegisterDragDrop(to, &sink), S_OK);
        TestProcessEvents();
    }
    void TearDown() override
    {
        DestroyWindow(from);
        DestroyWindow(to);
        sSource = nullptr;
    }

    SLogSink sink;
    SSource source;
    HWND from = nullptr;
    HWND to = nullptr;
    HWND inner = nullptr;
};

TEST_F(DragLoop, PressDragsTheDataToTheTargetUnderThePointer)
{
    ASSERT_TRUE(TestDrag(from, 20, 20, to, 30, 25));
    TestProcessEvents(20);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"enter+left", "over", "over", "drop move"}));
    EXPECT_EQ(sink.last.x, 31);
    EXPECT_EQ(sink.last.y, 25);
    EXPECT_EQ(sink.payload, "hello");
    EXPECT_EQ(source.result, DRAGDROP_S_DROP);
    EXPECT_EQ(source.effect, (DWORD)DROPEFFECT_MOVE);
    // The source sees its own release once the drag is over.
    EXPECT_EQ(source.mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(DragLoop, ChildWithoutATargetDropsOnItsParentsTarget)
{
    ASSERT_TRUE(TestDrag(from, 20, 20, inner, 5, 6));
    EXPECT_EQ(sink.calls.back(), "drop move");
    // In the target window's own client coordinates.
    EXPECT_EQ(sink.last.x, 50 + 6);
    EXPECT_EQ(sink.last.y, 40 + 6);
}

TEST_F(DragLoop, EffectsTheSourceDoesNotAllowOrTheTargetRefusesEndNothing)
{
    // The target wants a move; the source offers only a copy.
    source.allowed = DROPEFFECT_COPY;
    ASSERT_TRUE(TestDrag(from, 20, 20, to, 30, 25));
    EXPECT_EQ(sink.calls.back(), "leave");
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.effect, (DWORD)DROPEFFECT_NONE);

    // Both agree on a copy, and the target turns the drop down.
    sink.calls.clear();
    sink.answer = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    sink.accept = FALSE;
    ASSERT_TRUE(TestDrag(from, 20, 20, to, 30, 25));
    EXPECT_EQ(sink.calls.back(), "drop copy");
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.effect, (DWORD)DROPEFFECT_NONE);

    // Released over a window without a target: nothing is dropped anywhere.
    sink.calls.clear();
    ASSERT_TRUE(TestDrag(from, 20, 20, from, 60, 60));
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
}

TEST_F(DragLoop, TargetWindowGoingDuringTheDragIsLeftAlone)
{
    sink.onOver = [this]()
    {
        sink.onOver = nullptr;
        DestroyWindow(to);
        to = nullptr;
    };
    ASSERT_TRUE(TestDrag(from, 20, 20, inner, 5, 5));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"enter+left", "over"}));
    EXPECT_EQ(source.result, DRAGDROP_S_CANCEL);
}

TEST(DragLoopData, DoDragDropRefusesDataThatIsNoneAndSaysNothingWasDone)
{
    DWORD effect = 0xFF;
    char bogus[16] = {};
    EXPECT_EQ(DoDragDrop(reinterpret_cast<HDRAGDATA>(bogus), DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
}

// Qt's drag events with the data of another process: its private formats mean nothing here.
TEST(DragLoopData, PrivateDataOfAnotherProcessIsRefused)
{
    HWND window = CreateWindow("STATIC", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr,
                               nullptr, nullptr);
    SLogSink sink;
    ASSERT_EQ(RegisterDragDrop(window, &sink), S_OK);
    HDRAGDATA data = CreateDragData();
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    std::memset(GlobalLock(block), 0x5A, 8);
    GlobalUnlock(block);
    SetDragData(data, sink.format, block);
    std::unique_ptr<QMimeData> ours(gdi::MimeOfDragData(data));
    DestroyDragData(data);
    auto offer = [&](QMimeData* mime)
    {
        QWidget* widget = gdi::DropSiteOf(window);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
        return enter.isAccepted() || drop.isAccepted();
    };
    EXPECT_TRUE(offer(ours.get()));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"enter+left", "drop move"}));

    // The same bytes stamped by another process, or by none.
    sink.calls.clear();
    std::unique_ptr<QMimeData> theirs(new QMimeData);
    for (const QString& type : ours->formats())
        theirs->setData(type, ours->data(type));
    theirs->setData("application/x-ostrel-process", "1:23456");
    EXPECT_FALSE(offer(theirs.get()));
    theirs->removeFormat("application/x-ostrel-process");
    EXPECT_FALSE(offer(theirs.get()));
    EXPECT_TRUE(sink.calls.empty());
    DestroyWindow(window);
}

} // namespace
