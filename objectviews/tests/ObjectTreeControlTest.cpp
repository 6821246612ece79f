// The object tree control and the drop target of persistent objects, driven through the real tree views
// on Qt's offscreen platform: items, selection, label edits, and drags from one view to another.

#include "objectviews/ObjectTreeControl.h"
#include "objectviews/ObjectTreeDisplay.h"
#include "objectviews/PersistObjectDropTarget.h"
#include "objectviews/tests/ViewTest.h"

#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/TestHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace viewtest;

namespace
{

// Names its items; lists are "list". Keeps what its drop queries found and the texts its displays are
// given.
class CTestTree : public CObjectTreeControl
{
public:
    CString GetObjectText(CPersistObject* object) override
    {
        return CString(object && object->IsList() ? "list" : NameOf(object).c_str());
    }

    class CEditedItem : public CObjectTreeDisplay
    {
    public:
        CEditedItem(CObjectDisplay* parent, std::vector<std::string>* edits)
            : CObjectTreeDisplay(parent), mEdits(edits)
        {
        }
        void SetObjectText(char* text, LONG) override { mEdits->push_back(text ? text : "(cancelled)"); }

    private:
        std::vector<std::string>* mEdits;
    };
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override
    {
        return object ? new CEditedItem(this, &edits) : nullptr;
    }

    std::vector<std::string> found; // the names the drop queries found ("" for nothing)
    std::vector<std::string> edits;

protected:
    LRESULT OnQuery(WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = OnPersistDropQuery(wParam, lParam);
        found.push_back(NameOf(reinterpret_cast<SPersistDropQuery*>(lParam)->found));
        return result;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestTree, CObjectTreeControl)
ON_MESSAGE(WM_PERSIST_DROP_QUERY, OnQuery)
END_MESSAGE_MAP()

// A drop target that notes what the drag carries, as a subclass may look at it, and answers as the
// persistent-object target does.
class CNotingTarget : public CPersistObjectDropTarget
{
public:
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint point) override
    {
        if (onOver)
            std::exchange(onOver, nullptr)();
        dragged.push_back(NameOf(GetDraggedObject(data)));
        DROPEFFECT effect = CPersistObjectDropTarget::OnDragOver(wnd, data, keys, point);
        effects.push_back(effect);
        return effect;
    }
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        dropped.push_back(NameOf(GetDraggedObject(data)));
        return CPersistObjectDropTarget::OnDrop(wnd, data, effect, point);
    }

    std::function<void()> onOver;
    std::vector<std::string> dragged; // "" when the object was no longer there
    std::vector<std::string> dropped;
    std::vector<DROPEFFECT> effects;
};

// A plain window that answers every drop query with its own object.
class CDropWindow : public CWnd
{
public:
    CPersistFile own;
    int queries = 0;
    CNotingTarget target;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        target.Register(this);
        return 0;
    }
    afx_msg LRESULT OnQuery(WPARAM, LPARAM lParam)
    {
        ++queries;
        reinterpret_cast<SPersistDropQuery*>(lParam)->found = &own;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropWindow, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_PERSIST_DROP_QUERY, OnQuery)
END_MESSAGE_MAP()

class ObjectTreeControl : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost(0, 0, 620, 320);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(10, 10, 200, 290), host, 100));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(210, 10, 400, 290), host, 101));
        ASSERT_TRUE(
            dropWindow.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(410, 10, 600, 290), host, 102));
        TestProcessEvents();
    }
    void TearDown() override
    {
        tree.DestroyWindow();
        other.DestroyWindow();
        dropWindow.DestroyWindow();
        host->DestroyWindow();
    }

    // The texts of the items below parent (the root for null), depth first, indented by level.
    std::vector<std::string> Items(CTreeCtrl& control, HTREEITEM parent = nullptr, std::string indent = "")
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = control.GetChildItem(parent ? parent : TVI_ROOT); item;
             item = control.GetNextSiblingItem(item))
        {
            texts.push_back(indent + std::string(control.GetItemText(item)));
            for (const std::string& below : Items(control, item, indent + "  "))
                texts.push_back(below);
        }
        return texts;
    }

    // A point on the label of the top-level item at the place.
    CPoint OnItem(CTreeCtrl& control, int place)
    {
        HTREEITEM item = control.GetChildItem(TVI_ROOT);
        for (int i = 0; i < place && item; ++i)
            item = control.GetNextSiblingItem(item);
        CRect rect;
        EXPECT_TRUE(control.GetItemRect(item, &rect, TRUE));
        return CPoint(rect.left + 4, (rect.top + rect.bottom) / 2);
    }

    CFrameWnd* host = nullptr;
    CTestTree tree;
    CTestTree other;
    CDropWindow dropWindow;
};

TEST_F(ObjectTreeControl, ItemsFollowTheListAtEveryLevel)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "gamma"}));
    CPersistList* inner = MakeList({"inner one", "inner two"});
    items->AddAt(inner, 1);
    ASSERT_TRUE(tree.SetObject(items.get()));
    EXPECT_EQ(Items(tree),
              (std::vector<std::string>{"alpha", "list", "  inner one", "  inner two", "gamma"}));

    // Each display's handle is its item, and the item's data its display.
    for (int i = 0; i < tree.GetChildDisplayCount(); ++i)
    {
        auto* display = dynamic_cast<CObjectTreeDisplay*>(tree.GetChildDisplay(i));
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(tree.GetItemData(display->GetTreeItem()), reinterpret_cast<DWORD_PTR>(display));
        EXPECT_EQ(tree.FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(display->GetTreeItem())), display);
    }

    inner->AddAt(MakeFile("inner zero"), 0);
    items->AddAt(MakeFile("first"), 0);
    items->Add(MakeFile("last"));
    CPersistObject* gamma = items->GetAt(3);
    items->Remove(gamma);
    delete gamma;
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"first", "alpha", "list", "  inner zero", "  inner one",
                                                     "  inner two", "last"}));

    // Removing the nested list takes its items' items along.
    items->Remove(inner);
    delete inner;
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"first", "alpha", "last"}));

    std::unique_ptr<CPersistList> saved(MakeList({"one", "two"}));
    Reload(*items, *saved);
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"one", "two"}));

    ASSERT_TRUE(tree.SetObject(nullptr));
    EXPECT_TRUE(Items(tree).empty());
    EXPECT_EQ(items->GetListenerCount(), 0);
}

TEST_F(ObjectTreeControl, ClickSelectsAndLabelEditsGoToTheDisplays)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    tree.SetObject(items.get());
    SSelectionLog log;
    tree.AddListener(&log);

    CPoint beta = OnItem(tree, 1);
    ASSERT_TRUE(TestClickAt(tree.m_hWnd, beta.x, beta.y));
    TestProcessEvents(20);
    EXPECT_EQ(log.seen, (std::vector<std::pair<std::string, bool>>{{"beta", true}}));
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetSelectedItem())), "beta");

    tree.SetFocus();
    tree.EditLabel(tree.GetSelectedItem());
    TestProcessEvents();
    ASSERT_TRUE(TestPressKey(tree.m_hWnd, VK_ESCAPE));
    tree.EditLabel(tree.GetChildItem(TVI_ROOT));
    TestProcessEvents();
    ASSERT_TRUE(TestTypeText(tree.m_hWnd, "typed"));
    ASSERT_TRUE(TestPressKey(tree.m_hWnd, VK_RETURN));
    TestProcessEvents(20);
    EXPECT_EQ(tree.edits, (std::vector<std::string>{"(cancelled)", "typed"}));
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"alpha", "beta"}));
    tree.RemoveListener(&log);
}

TEST_F(ObjectTreeControl, ItemDraggedToAnotherViewIsQueriedThereAndNotDropped)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    std::unique_ptr<CPersistList> others(MakeList({"one", "two"}));
    tree.SetObject(items.get());
    other.SetObject(others.get());

    CPoint from = OnItem(tree, 1);
    CPoint to = OnItem(other, 1);
    ASSERT_TRUE(TestDrag(tree.m_hWnd, from.x, from.y, other.m_hWnd, to.x, to.y));
    TestProcessEvents(20);
    // The other tree is asked for the object under the pointer on every step and on the drop.
    ASSERT_FALSE(other.found.empty());
    for (const std::string& name : other.found)
        EXPECT_EQ(name, "two");
    EXPECT_EQ(Items(other), (std::vector<std::string>{"one", "two"}));
    // The press selected the dragged item, as a click does.
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetSelectedItem())), "beta");

    // Over a window that names an object: the move effect all along, the object the drag carries, and
    // no drop.
    ASSERT_TRUE(TestDrag(tree.m_hWnd, from.x, from.y, dropWindow.m_hWnd, 40, 40));
    EXPECT_GT(dropWindow.queries, 0);
    ASSERT_FALSE(dropWindow.target.effects.empty());
    for (DROPEFFECT effect : dropWindow.target.effects)
        EXPECT_EQ(effect, (DROPEFFECT)DROPEFFECT_MOVE);
    EXPECT_EQ(dropWindow.target.dragged.front(), "beta");
    EXPECT_EQ(dropWindow.target.dropped, (std::vector<std::string>{"beta"}));
    EXPECT_EQ(items->GetItemCount(), 2);
}

TEST_F(ObjectTreeControl, ObjectDeletedDuringItsDragIsNotReachedAnyMore)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    tree.SetObject(items.get());
    dropWindow.target.onOver = [&]()
    {
        CPersistObject* beta = items->GetAt(1);
        items->Remove(beta);
        delete beta;
    };
    CPoint from = OnItem(tree, 1);
    ASSERT_TRUE(TestDrag(tree.m_hWnd, from.x, from.y, dropWindow.m_hWnd, 40, 40));
    TestProcessEvents(20);
    ASSERT_FALSE(dropWindow.target.dragged.empty());
    for (const std::string& name : dropWindow.target.dragged)
        EXPECT_EQ(name, "");
    EXPECT_EQ(dropWindow.target.dropped, (std::vector<std::string>{""}));
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"alpha"}));
}

TEST_F(ObjectTreeControl, NoItemNoDragAndNoObject)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha"}));
    tree.SetObject(items.get());
    // Below the last item: no drag starts.
    ASSERT_TRUE(TestDrag(tree.m_hWnd, 60, 250, dropWindow.m_hWnd, 40, 40));
    EXPECT_EQ(dropWindow.queries, 0);
    EXPECT_TRUE(dropWindow.target.dragged.empty());

    // A query away from the items finds nothing; on one, its object.
    SPersistDropQuery query{nullptr, 60, 250};
    tree.SendMessage(WM_PERSIST_DROP_QUERY, 0, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(query.found, nullptr);
    CPoint on = OnItem(tree, 0);
    query = {nullptr, on.x, on.y};
    EXPECT_EQ(tree.SendMessage(WM_PERSIST_DROP_QUERY, 0, reinterpret_cast<LPARAM>(&query)), 0);
    EXPECT_EQ(query.found, items->GetAt(0));

    // Data of another format carries no object.
    COleDataObject empty;
    EXPECT_EQ(CPersistObjectDropTarget::GetDraggedObject(&empty), nullptr);
    EXPECT_EQ(CPersistObjectDropTarget::GetDraggedObject(nullptr), nullptr);
}

TEST(ObjectviewsLibrary, StartUpRegistersTheFormatAndJoinsTheChain)
{
    EXPECT_TRUE(CPersistObjectDropTarget::sInitialized);
    EXPECT_EQ(CPersistObjectDropTarget::sPersistObjectFormat, RegisterClipboardFormat("Persist Object"));
    EXPECT_NE(GetResourceModule("objectviews"), nullptr);
}

} // namespace
