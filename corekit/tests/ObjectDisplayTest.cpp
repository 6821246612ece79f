#include "corekit/ObjectDisplay.h"
#include "corekit/PersistList.h"
#include "corekit/PersistObject.h"
#include "corekit/TopObjectDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CTestView;

// A child display of the test view; it shows the list that the view assigns to its object, if any.
class CTestChild : public CObjectDisplay
{
public:
    CTestChild(CObjectDisplay* parent, CTestView* view) : CObjectDisplay(parent), mView(view) {}
    ~CTestChild() override;
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* child) override;
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override;

    CTestView* mView;
};

// A view that numbers its handles and logs what the tree asks of it.
class CTestView : public CTopObjectDisplay
{
public:
    ~CTestView() override
    {
        // As a view does while its window exists.
        SelectAll(false);
        SetObject(nullptr);
    }
    CPersistList* GetList(CPersistObject* object) override
    {
        auto found = lists.find(object);
        return found == lists.end() ? nullptr : found->second;
    }
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override
    {
        return object ? new CTestChild(this, this) : nullptr;
    }
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay*, CPersistObject* object, int index) override
    {
        const LONG_PTR handle = nextHandle++;
        handles[object] = handle;
        log.push_back("create " + Name(object) + " at " + std::to_string(index));
        return handle;
    }
    void DisposeChildDisplayHandle(CObjectDisplay* child) override
    {
        log.push_back("dispose " + Name(child->GetObjectA()));
    }
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override
    {
        auto found = handles.find(child->GetObjectA());
        return found == handles.end() ? 0 : found->second;
    }
    void DisplayChanged(CObjectDisplay*) override { ++changes; }

    std::string Name(CPersistObject* object) const
    {
        auto found = names.find(object);
        return found == names.end() ? "?" : found->second;
    }

    std::map<CPersistObject*, CPersistList*> lists;
    std::map<CPersistObject*, std::string> names;
    std::map<CPersistObject*, LONG_PTR> handles;
    std::vector<std::string> log;
    LONG_PTR nextHandle = 100;
    int changes = 0;
    int childrenDestroyed = 0;
};

CTestChild::~CTestChild()
{
    ++mView->childrenDestroyed;
}
CPersistList* CTestChild::GetList(CPersistObject* object)
{
    return mView->GetList(object);
}
CObjectDisplay* CTestChild::CreateChildDisplay(CPersistObject* object)
{
    return object ? new CTestChild(this, mView) : nullptr;
}
LONG_PTR CTestChild::CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index)
{
    return mView->CreateChildDisplayHandle(child, object, index);
}
void CTestChild::DisposeChildDisplayHandle(CObjectDisplay* child)
{
    mView->DisposeChildDisplayHandle(child);
}
LONG_PTR CTestChild::GetChildDisplayHandle(CObjectDisplay* child)
{
    return mView->GetChildDisplayHandle(child);
}

// Records the selection messages of a display.
class CSelectionLog : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageSelectionChanged)
        {
            entries.emplace_back(static_cast<const CObjectDisplay*>(a), *static_cast<const bool*>(b));
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
    std::vector<std::pair<const CObjectDisplay*, bool>> entries;
};

class ObjectDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            view.names[&items[i]] = std::string(1, char('a' + i));
        view.names[&other] = "other";
    }
    CObjectDisplay* Child(int index) { return view.GetChildDisplay(index); }
    std::vector<CPersistObject*> Shown()
    {
        std::vector<CPersistObject*> shown;
        for (int i = 0; i < view.GetChildDisplayCount(); ++i)
            shown.push_back(Child(i)->GetObjectA());
        return shown;
    }

    CPersistObject items[4];
    CPersistObject other;
    CPersistList list{false};
    CPersistObject holder;
    CTestView view;
};

TEST_F(ObjectDisplayTest, ShowsTheListOfItsObjectAndFollowsIt)
{
    for (int i = 0; i < 3; ++i)
        list.Add(&items[i]);
    view.lists[&holder] = &list;
    ASSERT_TRUE(view.SetObject(&holder));
    EXPECT_EQ(view.GetChildList(), &list);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{&items[0], &items[1], &items[2]}));
    EXPECT_EQ(view.log, (std::vector<std::string>{"create a at 0", "create b at 1", "create c at 2"}));
    EXPECT_EQ(view.changes, 3);
    EXPECT_EQ(Child(1)->GetDisplayHandle(), 101);
    EXPECT_EQ(Child(1)->GetParentDisplay(), &view);
    EXPECT_EQ(Child(1)->GetTopDisplay(), &view);

    // The same object again changes nothing.
    CObjectDisplay* first = Child(0);
    view.log.clear();
    EXPECT_FALSE(view.SetObject(&holder));
    EXPECT_EQ(Child(0), first);
    EXPECT_TRUE(view.log.empty());

    list.Add(&items[3]);
    list.AddAt(&other, 1);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{&items[0], &other, &items[1], &items[2], &items[3]}));
    EXPECT_EQ(view.log, (std::vector<std::string>{"create d at 3", "create other at 1"}));

    // The same object twice in the list: a removal takes the first child that shows it.
    list.Add(&items[1]);
    view.log.clear();
    list.Remove(&items[1]);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{&items[0], &other, &items[2], &items[3], &items[1]}));
    EXPECT_EQ(view.log, (std::vector<std::string>{"dispose b"}));

    // A removal of an object no child shows, and the notices of another list, change nothing.
    CPersistList stranger(false);
    stranger.Add(&items[0]);
    EXPECT_TRUE(view.Respond(NotifyListItemRemoved, &list, reinterpret_cast<LONG_PTR>(&holder), 0));
    EXPECT_EQ(view.GetChildDisplayCount(), 5);
    EXPECT_FALSE(view.Respond(NotifyListItemAdded, &stranger, reinterpret_cast<LONG_PTR>(&items[0]), -1));
    EXPECT_EQ(view.GetChildDisplayCount(), 5);
}

TEST_F(ObjectDisplayTest, ACleanedListDisposesEveryChildLastFirstBeforeTheNewOnesArrive)
{
    CPersistList owning(true);
    auto* x = new CPersistObject;
    auto* y = new CPersistObject;
    auto* z = new CPersistObject;
    view.names[x] = "x";
    view.names[y] = "y";
    view.names[z] = "z";
    owning.Add(x);
    owning.Add(y);
    owning.Add(z);
    view.lists[&holder] = &owning;
    view.SetObject(&holder);
    view.log.clear();

    // The items are deleted as the list is cleaned: each child lets go of its item first.
    owning.Clean();
    auto* w = new CPersistObject;
    view.names[w] = "w";
    owning.Add(w);
    EXPECT_EQ(view.log, (std::vector<std::string>{"dispose z", "dispose y", "dispose x", "create w at 0"}));
    EXPECT_EQ(view.childrenDestroyed, 3);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{w}));
}

TEST_F(ObjectDisplayTest, AListShownAsItsOwnChildListAndNestedLists)
{
    CPersistList inner(false);
    inner.Add(&items[2]);
    inner.Add(&items[3]);
    list.Add(&items[0]);
    list.Add(&items[1]);
    view.lists[&items[1]] = &inner; // the second item has children of its own
    ASSERT_TRUE(view.SetObject(&list));
    EXPECT_EQ(view.GetChildList(), nullptr);
    ASSERT_EQ(view.GetChildDisplayCount(), 2);
    CObjectDisplay* nested = Child(1);
    ASSERT_EQ(nested->GetChildDisplayCount(), 2);
    EXPECT_EQ(nested->GetChildDisplay(1)->GetObjectA(), &items[3]);
    EXPECT_EQ(nested->GetChildDisplay(1)->GetTopDisplay(), &view);

    list.Add(&other);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{&items[0], &items[1], &other}));
    list.Remove(&items[0]);
    EXPECT_EQ(Shown(), (std::vector<CPersistObject*>{&items[1], &other}));

    // Handles are found depth first; the root is never the answer.
    const LONG_PTR innerHandle = view.handles[&items[3]];
    EXPECT_EQ(view.FindDisplayFromHandle(innerHandle), nested->GetChildDisplay(1));
    EXPECT_EQ(view.FindDisplayFromHandle(view.handles[&other]), Child(1));
    EXPECT_EQ(view.FindDisplayFromHandle(0), nullptr);
    EXPECT_EQ(view.FindDisplayFromHandle(9999), nullptr);
    EXPECT_EQ(view.FindChildDisplay(&other), Child(1));
    EXPECT_EQ(view.FindChildDisplay(&items[3]), nullptr);
}

TEST_F(ObjectDisplayTest, SelectionMessagesAndQueries)
{
    for (int i = 0; i < 3; ++i)
        list.Add(&items[i]);
    view.SetObject(&list);
    CSelectionLog selection;
    view.AddListener(&selection);
    CObjectDisplay *a = Child(0), *b = Child(1), *c = Child(2);

    view.SetSingleSelection(true);
    view.MakeSelected(b);
    typedef std::vector<std::pair<const CObjectDisplay*, bool>> Entries;
    EXPECT_EQ(selection.entries, (Entries{{a, false}, {b, true}, {c, false}}));
    EXPECT_EQ(view.GetSelectionCount(), 1);
    EXPECT_EQ(view.GetSelection(), b);

    // Multiple selection: only the display is selected, the others keep their state.
    view.SetSingleSelection(false);
    selection.entries.clear();
    view.MakeSelected(c);
    EXPECT_EQ(selection.entries, (Entries{{c, true}}));
    CPointerList selected;
    selected.Add(a); // emptied first
    view.GetSelection(selected);
    ASSERT_EQ(selected.GetItemCount(), 2);
    EXPECT_EQ(selected.GetAt(0), b);
    EXPECT_EQ(selected.GetAt(1), c);

    // Single selection of a display that is not a child deselects them all.
    view.SetSingleSelection(true);
    CTestChild stray(nullptr, &view);
    view.MakeSelected(&stray);
    EXPECT_EQ(view.GetSelectionCount(), 0);
    EXPECT_EQ(view.GetSelection(), nullptr);

    // Another object: every existing child is deselected first, with a message each.
    b->Select(true);
    selection.entries.clear();
    view.SetObject(&holder);
    EXPECT_EQ(selection.entries, (Entries{{a, false}, {b, false}, {c, false}}));
    EXPECT_EQ(view.GetChildDisplayCount(), 0);
    view.RemoveListener(&selection);
}

TEST_F(ObjectDisplayTest, DestroyedObjectsAndListsAreForgotten)
{
    // A list shown as the object itself, destroyed while shown.
    auto* shown = new CPersistList(true);
    auto* item = new CPersistObject;
    shown->Add(item);
    view.SetObject(shown);
    ASSERT_EQ(view.GetChildDisplayCount(), 1);
    delete shown;
    EXPECT_EQ(view.GetObjectA(), nullptr);
    EXPECT_EQ(view.GetChildDisplayCount(), 0);

    // A child list destroyed while its object lives on, then the object itself.
    auto* owner = new CPersistObject;
    auto* children = new CPersistList(false);
    children->Add(&items[0]);
    children->Add(&items[1]);
    view.lists[owner] = children;
    view.SetObject(owner);
    ASSERT_EQ(view.GetChildDisplayCount(), 2);
    delete children;
    EXPECT_EQ(view.GetChildList(), nullptr);
    EXPECT_EQ(view.GetChildDisplayCount(), 0);
    EXPECT_EQ(view.GetObjectA(), owner);
    delete owner;
    EXPECT_EQ(view.GetObjectA(), nullptr);
    // The view's own destruction then touches neither (the address sanitizer would tell).
}
} // namespace
