// The list view's header window: the columns as a header control reports them.

#include "ui/CommCtrl.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

TEST(ListHeader, ReportsTheListsColumnsWhereTheyAre)
{
    HWND list = CreateWindow(WC_LISTVIEW, "", WS_OVERLAPPED | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0)), header);
    EXPECT_EQ(GetParent(header), list);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 0);

    const char* names[] = {"Name", "Size", "Type"};
    for (int i = 0; i < 3; ++i)
    {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<char*>(names[i]);
        column.cx = 60 + 10 * i;
        column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        ASSERT_EQ(SendMessage(list, LVM_INSERTCOLUMN, i, (LPARAM)&column), i);
    }
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("row");
    ASSERT_EQ(SendMessage(list, LVM_INSERTITEM, 0, (LPARAM)&item), 0);
    TestProcessEvents();
    ASSERT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);

    // Side by side in the order given, across the list's own cells.
    int right = 0;
    for (int i = 0; i < 3; ++i)
    {
        RECT r{};
        ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, i, (LPARAM)&r)) << i;
        EXPECT_EQ(r.right - r.left, 60 + 10 * i);
        EXPECT_GT(r.bottom, r.top);
        if (i > 0)
        {
            EXPECT_EQ(r.left, right);
        }
        right = r.right;
        RECT cell{};
        cell.top = i;
        cell.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessage(list, LVM_GETSUBITEMRECT, 0, (LPARAM)&cell));
        if (i > 0)
        {
            EXPECT_EQ(cell.left, r.left) << i;
        }
        HDHITTESTINFO hit{};
        hit.pt = {r.left + 2, 2};
        EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, (LPARAM)&hit), i);
    }
    char text[16] = {};
    HDITEM info{};
    info.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    info.pszText = text;
    info.cchTextMax = sizeof(text);
    ASSERT_TRUE(SendMessage(header, HDM_GETITEM, 1, (LPARAM)&info));
    EXPECT_STREQ(text, "Size");
    EXPECT_EQ(info.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_EQ(info.cxy, 70);
    RECT none{};
    EXPECT_FALSE(SendMessage(header, HDM_GETITEMRECT, 3, (LPARAM)&none));

    // Deleting columns of the list is what the header reports.
    ASSERT_TRUE(SendMessage(list, LVM_DELETECOLUMN, 0, 0));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    DestroyWindow(list);
    EXPECT_FALSE(IsWindow(header));
}
