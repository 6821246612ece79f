#include "corekit/ActionList.h"
#include "corekit/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> sEvents;

class CNamedAction : public CAction
{
public:
    explicit CNamedAction(std::string name) : mName(std::move(name)) {}
    ~CNamedAction() override { sEvents.push_back("delete " + mName); }
    bool DoSelf() override
    {
        sEvents.push_back("do " + mName);
        return true;
    }
    bool UndoSelf() override
    {
        sEvents.push_back("undo " + mName);
        return true;
    }
    std::string mName;
};

using Events = std::vector<std::string>;

Events Take()
{
    Events out;
    out.swap(sEvents);
    return out;
}
} // namespace

TEST(ActionList, UndoRedoAndTheRedoTail)
{
    {
        CActionList list;
        EXPECT_EQ(CActionList::sActionList, &list);
        auto* a = new CNamedAction("A");
        auto* b = new CNamedAction("B");
        auto* c = new CNamedAction("C");
        for (CAction* action : {static_cast<CAction*>(a), static_cast<CAction*>(b), static_cast<CAction*>(c)})
            EXPECT_TRUE(action->Do(true));
        EXPECT_EQ(list.GetCurrent(), c);
        EXPECT_FALSE(list.CanDo());

        list.Undo();
        list.Undo();
        EXPECT_EQ(list.GetCurrent(), a);
        EXPECT_TRUE(list.CanDo());
        Take();
        (new CNamedAction("D"))->Do(true);
        EXPECT_EQ(Take(), (Events{"do D", "delete C", "delete B"}));
        EXPECT_FALSE(list.CanDo());
        EXPECT_EQ(list.GetActionCount(), 2);

        list.Undo();
        list.Undo();
        EXPECT_EQ(list.GetCurrent(), nullptr);
        EXPECT_FALSE(list.CanUndo());
        EXPECT_TRUE(list.CanDo());
        list.Do();
        EXPECT_EQ(list.GetCurrent(), a);
        EXPECT_TRUE(a->IsDone());

        // Clearing after the first leaves it current; clearing all leaves nothing to undo.
        list.Do();
        list.ClearAfter(a);
        EXPECT_EQ(list.GetCurrent(), a);
        EXPECT_EQ(list.GetActionCount(), 1);
        list.ClearAfter(nullptr);
        EXPECT_EQ(list.GetCurrent(), nullptr);
        EXPECT_FALSE(list.CanDo());
        Take();
        (new CNamedAction("E"))->Do(true);
    }
    EXPECT_EQ(Take(), (Events{"do E", "delete E"}));
    EXPECT_EQ(CActionList::sActionList, nullptr);

    // Without a list nothing is recorded.
    CNamedAction loose("F");
    EXPECT_TRUE(loose.Do(true));
    EXPECT_TRUE(loose.Undo());
    EXPECT_FALSE(CAction().Do(false));
}
