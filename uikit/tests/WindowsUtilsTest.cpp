#include "uikit/WindowsUtils.h"

#include "ui/afx/App.h"
#include "ui/afx/Frame.h"

#include <gtest/gtest.h>

namespace
{
// A top-level window at (100, 80) with child windows placed in it.
class WindowsUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mParent = new CFrameWnd;
        ASSERT_TRUE(mParent->Create(nullptr, "Parent", WS_OVERLAPPEDWINDOW));
        mParent->MoveWindow(100, 80, 400, 300);
        mParent->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        for (CWnd* child : {&mA, &mB})
            if (child->GetSafeHwnd())
                child->DestroyWindow();
        mParent->DestroyWindow(); // frees the frame
    }
    void MakeChild(CWnd& child, const CRect& rect)
    {
        ASSERT_TRUE(child.Create("STATIC", "", WS_CHILD | WS_VISIBLE, rect, mParent, 1000));
    }
    static CRect InParent(CWnd* window)
    {
        CRect r;
        EXPECT_TRUE(UWindowsUtils::GetInParentRect(window, &r));
        return r;
    }

    CWinApp mApp;
    CFrameWnd* mParent = nullptr;
    CWnd mA, mB;
};
} // namespace

TEST_F(WindowsUtilsTest, RectanglesAreInTheParentsClientArea)
{
    MakeChild(mA, CRect(10, 20, 60, 45));
    EXPECT_EQ(InParent(&mA), CRect(10, 20, 60, 45));
    CRect screen;
    mParent->GetWindowRect(&screen);
    EXPECT_EQ(InParent(mParent), screen); // no parent: screen coordinates
    CRect r;
    EXPECT_FALSE(UWindowsUtils::GetInParentRect(nullptr, &r));
}

TEST_F(WindowsUtilsTest, AlignedWindowsKeepTheirSize)
{
    MakeChild(mA, CRect(50, 40, 150, 90));
    MakeChild(mB, CRect(200, 150, 230, 170));
    struct SCase
    {
        EAlignWindow how;
        CRect expected;
    };
    const SCase cases[] = {
        {AlignWindowRight, CRect(120, 150, 150, 170)},
        {AlignWindowBottom, CRect(120, 70, 150, 90)},
        {AlignWindowLeft, CRect(50, 70, 80, 90)},
        {AlignWindowTop, CRect(50, 40, 80, 60)},
        {static_cast<EAlignWindow>(7), CRect(50, 40, 80, 60)},
    };
    for (const SCase& c : cases)
    {
        EXPECT_TRUE(UWindowsUtils::AlignWindow(&mA, &mB, c.how));
        EXPECT_EQ(InParent(&mB), c.expected) << "alignment " << c.how;
    }
    EXPECT_FALSE(UWindowsUtils::AlignWindow(nullptr, &mB, AlignWindowLeft));
    EXPECT_FALSE(UWindowsUtils::AlignWindow(&mA, nullptr, AlignWindowLeft));
}

TEST_F(WindowsUtilsTest, ReplacedPlaceholdersHideAndTheWindowTakesTheirPlace)
{
    MakeChild(mA, CRect(30, 30, 130, 80));
    ASSERT_TRUE(mB.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), mParent, 1001));
    UWindowsUtils::ReplaceWindow(&mB, &mA);
    EXPECT_EQ(InParent(&mB), CRect(30, 30, 130, 80));
    EXPECT_TRUE(mB.IsWindowVisible());
    EXPECT_FALSE(mA.IsWindowVisible());

    UWindowsUtils::EnableWindow(&mB, false);
    EXPECT_FALSE(mB.IsWindowEnabled());
    UWindowsUtils::EnableWindow(&mB, true);
    EXPECT_TRUE(mB.IsWindowEnabled());
    UWindowsUtils::ShowWindow(&mB, false);
    EXPECT_FALSE(mB.IsWindowVisible());
    // Null windows are left alone.
    UWindowsUtils::ShowWindow(nullptr, true);
    UWindowsUtils::EnableWindow(nullptr, true);
    UWindowsUtils::ReplaceWindow(nullptr, &mA);
    EXPECT_FALSE(mA.IsWindowVisible());
}
