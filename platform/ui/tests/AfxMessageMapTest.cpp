/*
 * Checks how commands and notifications find a handler through a chain of message maps, and how
 * run-time class data supports type checks and creation by class. Two targets, one derived from
 * the other, register overlapping ids, and their handlers append a line to one shared list. The
 * tests call OnCmdMsg directly, with no window or message loop, then compare the list with the
 * expected route. Tests that read the list clear it first, because entries survive from one test
 * to the next.
 */
#include "ui/afx/CmdTarget.h"
#include "ui/CommCtrl.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> sCalls;

class CBaseTarget : public CCmdTarget
{
    DECLARE_DYNCREATE(CBaseTarget)

public:
    // The base map stores a pointer to this member, but a call through it is still virtual, so a
    // derived object runs its own override without a map entry of its own.
    virtual void OnVirtual() { sCalls.push_back("base virtual"); }
    // Not virtual: the derived version runs only because the derived map has its own entry for the
    // same id.
    void OnShared() { sCalls.push_back("base shared"); }
    void OnBaseOnly() { sCalls.push_back("base only"); }
    // Returning TRUE ends the search. The value 7 shows that this handler, not the derived one
    // with 3, answered.
    BOOL OnTipText(UINT id, NMHDR*, LRESULT* result)
    {
        sCalls.push_back("base tip " + std::to_string(id));
        *result = 7;
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

class CDerivedTarget : public CBaseTarget
{
    // Gives the class type information but no factory, which is why CreateObject on it yields null
    // below.
    DECLARE_DYNAMIC(CDerivedTarget)

public:
    void OnVirtual() override { sCalls.push_back("derived virtual"); }
    void OnShared() { sCalls.push_back("derived shared"); }
    // One function serves the whole id range, so it is told which id arrived.
    void OnRange(UINT id) { sCalls.push_back("range " + std::to_string(id)); }
    // Declines odd ids, so the search goes on to the base map.
    BOOL OnTipFirst(UINT id, NMHDR*, LRESULT* result)
    {
        if (id % 2)
            return FALSE;
        sCalls.push_back("derived tip " + std::to_string(id));
        *result = 3;
        return TRUE;
    }
    void OnClicked() { sCalls.push_back("clicked"); }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CBaseTarget, CCmdTarget)
IMPLEMENT_DYNAMIC(CDerivedTarget, CBaseTarget)

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(0x8001, OnVirtual)
ON_COMMAND(0x8002, OnShared)
ON_COMMAND(0x8003, OnBaseOnly)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnTipText)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(0x8002, OnShared)
ON_COMMAND_RANGE(0x8010, 0x8014, OnRange)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnTipFirst)
ON_BN_CLICKED(1001, OnClicked)
END_MESSAGE_MAP()
} // namespace

TEST(AfxMessageMap, CommandsSearchTheDerivedMapFirstThenTheBases)
{
    CDerivedTarget target;
    sCalls.clear();
    EXPECT_TRUE(target.OnCmdMsg(0x8001, CN_COMMAND, nullptr, nullptr)); // base entry, virtual handler
    EXPECT_TRUE(target.OnCmdMsg(0x8002, CN_COMMAND, nullptr, nullptr)); // derived entry hides the base one
    EXPECT_TRUE(target.OnCmdMsg(0x8003, CN_COMMAND, nullptr, nullptr)); // only in the base
    // 0x8012 is 32786 in decimal and lies inside the range 0x8010 to 0x8014.
    EXPECT_TRUE(target.OnCmdMsg(0x8012, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(1001, BN_CLICKED, nullptr, nullptr));
    // One past the last id of the range, which is inclusive.
    EXPECT_FALSE(target.OnCmdMsg(0x8015, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(0x8001, CN_UPDATE_COMMAND_UI, nullptr, nullptr)); // no update handler
    // The id matches an entry but the notification code does not; both must.
    EXPECT_FALSE(target.OnCmdMsg(1001, BN_DOUBLECLICKED, nullptr, nullptr));
    EXPECT_EQ(sCalls, (std::vector<std::string>{"derived virtual", "derived shared", "base only",
                                                "range 32786", "clicked"}));

    // The base object sees only its own map.
    CBaseTarget base;
    sCalls.clear();
    EXPECT_TRUE(base.OnCmdMsg(0x8002, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(base.OnCmdMsg(0x8012, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(sCalls, (std::vector<std::string>{"base shared"}));
}

TEST(AfxMessageMap, NotificationHandlerThatDeclinesLetsTheSearchGoOn)
{
    CDerivedTarget target;
    NMHDR header = {};
    header.code = TTN_NEEDTEXT;
    struct Case
    {
        UINT id;
        LRESULT result;
        const char* call;
    } cases[] = {{4, 3, "derived tip 4"}, {5, 7, "base tip 5"}};
    // Id 4 is even, so the derived handler takes it and stores 3. Id 5 is odd: the derived handler
    // declines and the base one stores 7.
    for (const Case& c : cases)
    {
        sCalls.clear();
        LRESULT result = 0;
        AFX_NOTIFY notify = {&result, &header};
        // Code and message share one int: the low word holds the notification code cut to 16 bits,
        // the high word holds WM_NOTIFY.
        EXPECT_TRUE(
            target.OnCmdMsg(c.id, static_cast<int>(MAKELONG(header.code, WM_NOTIFY)), &notify, nullptr));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sCalls, std::vector<std::string>{c.call});
    }
    // Another code finds nothing.
    LRESULT result = 0;
    AFX_NOTIFY notify = {&result, &header};
    EXPECT_FALSE(
        target.OnCmdMsg(4, static_cast<int>(MAKELONG(static_cast<UINT>(-5), WM_NOTIFY)), &notify, nullptr));
}

TEST(AfxMessageMap, HandlerInfoOnlyAsksWhetherAHandlerExists)
{
    CDerivedTarget target;
    sCalls.clear();
    // Passing this structure turns the call into a query: the target is filled in and no handler
    // runs.
    AFX_CMDHANDLERINFO info = {nullptr};
    EXPECT_TRUE(target.OnCmdMsg(0x8003, CN_COMMAND, nullptr, &info));
    // The entry sits in the base map, yet the target reported is the object that was asked.
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_FALSE(target.OnCmdMsg(0x8099, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(sCalls.empty());
}

TEST(AfxObject, RunTimeClassesAndDynamicCreation)
{
    CDerivedTarget derived;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CDerivedTarget)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CBaseTarget)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    CBaseTarget base;
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CDerivedTarget)));
    EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedTarget");

    // The object comes from the heap and belongs to the caller, who deletes it through the CObject
    // pointer.
    CObject* made = RUNTIME_CLASS(CBaseTarget)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CBaseTarget)));
    delete made;
    // Not dynamically creatable.
    EXPECT_EQ(RUNTIME_CLASS(CDerivedTarget)->CreateObject(), nullptr);

    // The cast goes by the object's real class, not by the pointer's declared type.
    CObject* object = &derived;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CBaseTarget, object), &derived);
    object = &base;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDerivedTarget, object), nullptr);
}
