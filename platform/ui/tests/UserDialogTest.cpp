// Dialogs from templates with every control class: what the user does through Qt arrives at the dialog
// procedure as Windows' notifications, in Windows' order; modal loops nest; dialog units map to pixels.

#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/RichEdit.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

enum
{
    IdCheck = 1001,
    IdRadio1,
    IdRadio2,
    IdLabel,
    IdEdit,
    IdCombo,
    IdList,
    IdTrack,
    IdProgress,
    IdTab,
    IdListView,
    IdHeader,
    IdTree,
    IdAddress,
    IdRich,
};

const SDialogControl kControls[] = {
    {"BUTTON", IDOK, "OK", 4, 4, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDCANCEL, "Cancel", 58, 4, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IdCheck, "Check", 4, 22, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IdRadio1, "One", 4, 34, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IdRadio2, "Two", 48, 34, 40, 10, BS_AUTORADIOBUTTON | WS_VISIBLE, 0},
    {"STATIC", IdLabel, "&Label", 4, 48, 40, 8, SS_LEFT | WS_GROUP | WS_VISIBLE, 0},
    {"EDIT", IdEdit, "", 48, 46, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", IdCombo, "", 4, 62, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"LISTBOX", IdList, "", 4, 78, 80, 40, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {TRACKBAR_CLASS, IdTrack, "", 90, 62, 100, 16, TBS_HORZ | WS_TABSTOP | WS_VISIBLE, 0},
    {PROGRESS_CLASS, IdProgress, "", 90, 82, 100, 8, WS_BORDER | WS_VISIBLE, 0},
    {WC_TABCONTROL, IdTab, "", 200, 4, 120, 60, WS_TABSTOP | WS_VISIBLE, 0},
    {WC_LISTVIEW, IdListView, "", 200, 70, 120, 60,
     LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {WC_HEADER, IdHeader, "", 4, 124, 120, 12, HDS_BUTTONS | WS_VISIBLE, 0},
    {WC_TREEVIEW, IdTree, "", 200, 136, 120, 60,
     TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {WC_IPADDRESS, IdAddress, "", 4, 140, 90, 12, WS_TABSTOP | WS_VISIBLE, 0},
    {RICHEDIT_CLASS, IdRich, "", 4, 156, 120, 40, ES_MULTILINE | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogTemplate kDialog = {
    700,
    nullptr,
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    330,
    200,
    nullptr,
    nullptr,
    "Every control",
    8,
    "MS Sans Serif",
    kControls,
    sizeof(kControls) / sizeof(kControls[0]),
};

struct SEvent
{
    int id;
    UINT code;
    bool operator==(const SEvent& other) const { return id == other.id && code == other.code; }
};

std::ostream& operator<<(std::ostream& out, const SEvent& e)
{
    return out << "{" << e.id << ", " << (int)e.code << "}";
}

std::vector<SEvent> sEvents;
std::vector<LRESULT> sStateAtEvent; // a control's state read back when its notification came
bool sVetoTabChange = false;
HTREEITEM sRoot = nullptr;
HTREEITEM sChild = nullptr;
std::vector<NMLISTVIEW> sListChanges;
std::vector<NMTREEVIEW> sTreeChanges;

const UINT kScroll = 0x10000; // marks a WM_HSCROLL code in the log

INT_PTR CALLBACK EveryControlProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_INITDIALOG:
        {
            CheckRadioButton(dialog, IdRadio1, IdRadio2, IdRadio1);
            for (const char* text : {"Red", "Green", "Blue"})
            {
                SendDlgItemMessage(dialog, IdCombo, CB_ADDSTRING, 0, (LPARAM)text);
                SendDlgItemMessage(dialog, IdList, LB_ADDSTRING, 0, (LPARAM)text);
            }
            SendDlgItemMessage(dialog, IdTrack, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
            SendDlgItemMessage(dialog, IdTrack, TBM_SETPOS, TRUE, 5);
            TCITEM tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = (LPSTR) "First";
            SendDlgItemMessage(dialog, IdTab, TCM_INSERTITEM, 0, (LPARAM)&tab);
            tab.pszText = (LPSTR) "Second";
            SendDlgItemMessage(dialog, IdTab, TCM_INSERTITEM, 1, (LPARAM)&tab);
            HWND list = GetDlgItem(dialog, IdListView);
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 60;
            column.pszText = (LPSTR) "Name";
            SendMessage(list, LVM_INSERTCOLUMN, 0, (LPARAM)&column);
            column.pszText = (LPSTR) "Size";
            SendMessage(list, LVM_INSERTCOLUMN, 1, (LPARAM)&column);
            for (int i = 0; i < 3; ++i)
            {
                std::string name = "row" + std::to_string(i);
                LVITEM item{};
                item.mask = LVIF_TEXT | LVIF_PARAM;
                item.iItem = i;
                item.pszText = name.data();
                item.lParam = 100 + i;
                SendMessage(list, LVM_INSERTITEM, 0, (LPARAM)&item);
            }
            HWND tree = GetDlgItem(dialog, IdTree);
            TVINSERTSTRUCT insert{};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM;
            insert.item.pszText = (LPSTR) "Root";
            insert.item.lParam = 1;
            sRoot = (HTREEITEM)SendMessage(tree, TVM_INSERTITEM, 0, (LPARAM)&insert);
            insert.hParent = sRoot;
            insert.item.pszText = (LPSTR) "Child";
            insert.item.lParam = 2;
            sChild = (HTREEITEM)SendMessage(tree, TVM_INSERTITEM, 0, (LPARAM)&insert);
            // Set from code: no notification may come of these.
            SendDlgItemMessage(dialog, IdCombo, CB_SETCURSEL, 0, 0);
            SendDlgItemMessage(dialog, IdTab, TCM_SETCURSEL, 0, 0);
            sEvents.clear();
            sStateAtEvent.clear();
            return TRUE;
        }
        case WM_COMMAND:
        {
            int id = LOWORD(wParam);
            UINT code = HIWORD(wParam);
            sEvents.push_back({id, code});
            switch (id)
            {
                case IdCheck:
                    sStateAtEvent.push_back(IsDlgButtonChecked(dialog, IdCheck));
                    break;
                case IdCombo:
                    sStateAtEvent.push_back(SendDlgItemMessage(dialog, IdCombo, CB_GETCURSEL, 0, 0));
                    break;
                case IdList:
                    sStateAtEvent.push_back(SendDlgItemMessage(dialog, IdList, LB_GETCURSEL, 0, 0));
                    break;
                case IDOK:
                case IDCANCEL:
                    EndDialog(dialog, id);
                    break;
                default:
                    break;
            }
            return TRUE;
        }
        case WM_HSCROLL:
            sEvents.push_back({GetDlgCtrlID((HWND)lParam), kScroll | LOWORD(wParam)});
            sStateAtEvent.push_back(SendMessage((HWND)lParam, TBM_GETPOS, 0, 0));
            return TRUE;
        case WM_NOTIFY:
        {
            auto* header = (NMHDR*)lParam;
            sEvents.push_back({(int)header->idFrom, header->code});
            if (header->code == LVN_ITEMCHANGED)
                sListChanges.push_back(*(NMLISTVIEW*)lParam);
            if (header->code == TVN_SELCHANGING || header->code == TVN_SELCHANGED)
                sTreeChanges.push_back(*(NMTREEVIEW*)lParam);
            if (header->code == TCN_SELCHANGING && sVetoTabChange)
            {
                SetWindowLongPtr(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// Runs the dialog modally; the driver acts on it once it shows. Returns the dialog's result.
INT_PTR RunDialog(const std::function<void(HWND)>& driver)
{
    SetPromptResponder(
        [driver](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            driver(request.dialog);
            answer.result = -7; // only when the driver left the dialog open
            return true;
        });
    INT_PTR result = DialogBoxIndirectParam(nullptr, &kDialog, nullptr, EveryControlProc, 0);
    ClearPromptResponder();
    return result;
}

std::vector<SEvent> Only(int id)
{
    std::vector<SEvent> list;
    for (const SEvent& e : sEvents)
        if (e.id == id)
            list.push_back(e);
    return list;
}

} // namespace

TEST(UserDialogTest, ButtonsAndEditsNotifyAsWindowsDoes)
{
    INT_PTR result = RunDialog(
        [](HWND dialog)
        {
            HWND check = GetDlgItem(dialog, IdCheck);
            ASSERT_TRUE(TestClick(check));
            EXPECT_EQ(Only(IdCheck), (std::vector<SEvent>{{IdCheck, BN_CLICKED}}));
            ASSERT_EQ(sStateAtEvent.size(), 1u);
            EXPECT_EQ(sStateAtEvent[0], BST_CHECKED); // toggled before the parent hears of it

            sEvents.clear();
            ASSERT_TRUE(TestClick(GetDlgItem(dialog, IdRadio2)));
            EXPECT_EQ(Only(IdRadio2), (std::vector<SEvent>{{IdRadio2, BN_CLICKED}}));
            EXPECT_EQ(IsDlgButtonChecked(dialog, IdRadio2), (UINT)BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dialog, IdRadio1), (UINT)BST_UNCHECKED);

            sEvents.clear();
            HWND edit = GetDlgItem(dialog, IdEdit);
            SetFocus(edit);
            TestProcessEvents();
            sEvents.clear();
            ASSERT_TRUE(TestTypeText(edit, "ab"));
            EXPECT_EQ(
                Only(IdEdit),
                (std::vector<SEvent>{
                    {IdEdit, EN_UPDATE}, {IdEdit, EN_CHANGE}, {IdEdit, EN_UPDATE}, {IdEdit, EN_CHANGE}}));
            char text[16];
            EXPECT_EQ(GetDlgItemText(dialog, IdEdit, text, sizeof(text)), 2u);
            EXPECT_STREQ(text, "ab");
            EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

            // Tab walks the tab stops in template order, skipping the second radio button and the label.
            SetFocus(GetDlgItem(dialog, IdCheck));
            TestProcessEvents();
            ASSERT_TRUE(TestPressKey(GetDlgItem(dialog, IdCheck), VK_TAB));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IdRadio1));
            ASSERT_TRUE(TestPressKey(GetDlgItem(dialog, IdRadio1), VK_TAB));
            EXPECT_EQ(GetFocus(), edit);
            ASSERT_TRUE(TestPressKey(edit, VK_TAB, true));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IdRadio1));
            EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IdRich), FALSE), GetDlgItem(dialog, IDOK))
                << "wraps";

            // Enter in the edit presses the default button.
            sEvents.clear();
            ASSERT_TRUE(TestPressKey(edit, VK_RETURN));
        });
    EXPECT_EQ(result, IDOK);
    ASSERT_FALSE(sEvents.empty());
    EXPECT_EQ(sEvents.front(), (SEvent{IDOK, BN_CLICKED}));
}

TEST(UserDialogTest, EscapeEndsTheDialogWithCancel)
{
    INT_PTR result = RunDialog([](HWND dialog) { TestPressKey(GetDlgItem(dialog, IdEdit), VK_ESCAPE); });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(UserDialogTest, ListsAndCombosNotifyOnlyWhatTheUserChose)
{
    RunDialog(
        [](HWND dialog)
        {
            EXPECT_TRUE(sEvents.empty()) << "changes made from code notify nothing";
            ASSERT_TRUE(TestSelectItem(GetDlgItem(dialog, IdCombo), 2));
            std::vector<SEvent> combo = Only(IdCombo);
            ASSERT_FALSE(combo.empty());
            EXPECT_EQ(combo.front(), (SEvent{IdCombo, CBN_DROPDOWN}));
            EXPECT_EQ(combo.back(), (SEvent{IdCombo, CBN_CLOSEUP}));
            auto at = [&](UINT code) {
                return std::find(combo.begin(), combo.end(), SEvent{IdCombo, code}) - combo.begin();
            };
            EXPECT_LT(at(CBN_SELENDOK), at(CBN_SELCHANGE));
            EXPECT_LT(at(CBN_SELCHANGE), (ptrdiff_t)combo.size());
            EXPECT_EQ(SendDlgItemMessage(dialog, IdCombo, CB_GETCURSEL, 0, 0), 2);
            char text[16];
            GetDlgItemText(dialog, IdCombo, text, sizeof(text));
            EXPECT_STREQ(text, "Blue");

            sEvents.clear();
            sStateAtEvent.clear();
            ASSERT_TRUE(TestSelectItem(GetDlgItem(dialog, IdList), 1));
            EXPECT_EQ(Only(IdList), (std::vector<SEvent>{{IdList, LBN_SELCHANGE}}));
            ASSERT_FALSE(sStateAtEvent.empty());
            EXPECT_EQ(sStateAtEvent.back(), 1);

            sEvents.clear();
            SendDlgItemMessage(dialog, IdList, LB_SETCURSEL, 2, 0);
            SendDlgItemMessage(dialog, IdCheck, BM_SETCHECK, BST_CHECKED, 0);
            EXPECT_TRUE(sEvents.empty());
            EndDialog(dialog, IDCANCEL);
        });
}

TEST(UserDialogTest, TrackbarAndTabsNotifyTheirParent)
{
    RunDialog(
        [](HWND dialog)
        {
            HWND track = GetDlgItem(dialog, IdTrack);
            SetFocus(track);
            TestProcessEvents();
            sEvents.clear();
            sStateAtEvent.clear();
            ASSERT_TRUE(TestPressKey(track, VK_RIGHT));
            TestProcessEvents();
            EXPECT_EQ(Only(IdTrack), (std::vector<SEvent>{{IdTrack, kScroll | TB_LINEDOWN},
                                                          {IdTrack, kScroll | TB_ENDTRACK}}));
            ASSERT_FALSE(sStateAtEvent.empty());
            EXPECT_EQ(sStateAtEvent.front(), 6); // the new position, already when told
            EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 6);

            HWND tab = GetDlgItem(dialog, IdTab);
            RECT second;
            ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, 1, (LPARAM)&second));
            sEvents.clear();
            sVetoTabChange = true;
            TestClickAt(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
            EXPECT_EQ(Only(IdTab), (std::vector<SEvent>{{IdTab, TCN_SELCHANGING}}));
            EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0) << "the parent refused the change";
            sVetoTabChange = false;
            sEvents.clear();
            TestClickAt(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
            EXPECT_EQ(Only(IdTab), (std::vector<SEvent>{{IdTab, TCN_SELCHANGING}, {IdTab, TCN_SELCHANGE}}));
            EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);

            HWND progress = GetDlgItem(dialog, IdProgress);
            SendMessage(progress, PBM_SETRANGE32, 0, 50);
            SendMessage(progress, PBM_SETSTEP, 20, 0);
            EXPECT_EQ(SendMessage(progress, PBM_STEPIT, 0, 0), 0);
            EXPECT_EQ(SendMessage(progress, PBM_STEPIT, 0, 0), 20);
            SendMessage(progress, PBM_STEPIT, 0, 0);
            EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 10) << "past the end it starts over";
            EXPECT_EQ(SendMessage(progress, PBM_SETPOS, 99, 0), 10);
            EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 50);
            EndDialog(dialog, IDCANCEL);
        });
}

TEST(UserDialogTest, AModalDialogInsideAModalDialogEndsBackInTheOuterLoop)
{
    std::vector<std::string> steps;
    INT_PTR inner = 0;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            if (steps.empty())
            {
                steps.push_back("outer shown");
                inner = DialogBoxIndirectParam(nullptr, &kDialog, request.dialog, EveryControlProc, 0);
                steps.push_back("inner returned");
                EXPECT_TRUE(IsWindowEnabled(request.dialog)) << "the outer dialog takes input again";
                answer.result = 7;
                return true;
            }
            steps.push_back("inner shown");
            EXPECT_FALSE(IsWindowEnabled(request.owner))
                << "the outer dialog is disabled while the inner runs";
            answer.result = 42;
            return true;
        });
    INT_PTR outer = DialogBoxIndirectParam(nullptr, &kDialog, nullptr, EveryControlProc, 0);
    ClearPromptResponder();
    EXPECT_EQ(inner, 42);
    EXPECT_EQ(outer, 7);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer shown", "inner shown", "inner returned"}));
}

TEST(UserDialogTest, ControlsLandWhereMapDialogRectPutsThem)
{
    // The main program's main dialog: 412 by 231 units in "MS Sans Serif" 8.
    static const SDialogControl controls[] = {
        {"BUTTON", 1, "Export", 355, 210, 50, 14, BS_PUSHBUTTON | WS_VISIBLE, 0},
        {"STATIC", 2, "", 7, 7, 340, 200, SS_BLACKFRAME | WS_VISIBLE, 0},
    };
    static const SDialogTemplate main = {102,
                                         nullptr,
                                         DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                         0,
                                         0,
                                         0,
                                         412,
                                         231,
                                         nullptr,
                                         nullptr,
                                         "Main",
                                         8,
                                         "MS Sans Serif",
                                         controls,
                                         2};
    HWND dialog = CreateDialogIndirectParam(nullptr, &main, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    RECT expected{0, 0, 412, 231};
    ASSERT_TRUE(MapDialogRect(dialog, &expected));
    EXPECT_GT(expected.right, 412); // a unit is more than a pixel at 8 points
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    for (const SDialogControl& c : controls)
    {
        RECT units{c.x, c.y, c.x + c.cx, c.y + c.cy};
        MapDialogRect(dialog, &units);
        RECT actual;
        GetWindowRect(GetDlgItem(dialog, c.id), &actual);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        EXPECT_EQ(actual.left - origin.x, units.left) << c.id;
        EXPECT_EQ(actual.top - origin.y, units.top) << c.id;
        EXPECT_EQ(actual.right - origin.x, units.right) << c.id;
        EXPECT_EQ(actual.bottom - origin.y, units.bottom) << c.id;
    }
    // The base units come from the font's average character width and its height.
    LONG base = GetDialogBaseUnits();
    EXPECT_GE(LOWORD(base), 4);
    EXPECT_LE(LOWORD(base), 9);
    EXPECT_GE(HIWORD(base), 10);
    EXPECT_LE(HIWORD(base), 20);
    DestroyWindow(dialog);
}

TEST(UserDialogTest, ListViewTellsSelectionChangesRowByRow)
{
    RunDialog(
        [](HWND dialog)
        {
            HWND list = GetDlgItem(dialog, IdListView);
            ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
            char text[16];
            LVITEM get{};
            get.iSubItem = 0;
            get.pszText = text;
            get.cchTextMax = sizeof(text);
            EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 2, (LPARAM)&get), 4);
            EXPECT_STREQ(text, "row2");
            LVFINDINFO find{};
            find.flags = LVFI_PARAM;
            find.lParam = 101;
            EXPECT_EQ(SendMessage(list, LVM_FINDITEM, (WPARAM)-1, (LPARAM)&find), 1);

            // Selection from code is told too, as Windows does.
            sListChanges.clear();
            LVITEM state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessage(list, LVM_SETITEMSTATE, 0, (LPARAM)&state);
            ASSERT_EQ(sListChanges.size(), 1u);
            EXPECT_EQ(sListChanges[0].iItem, 0);
            EXPECT_EQ(sListChanges[0].uNewState, (UINT)(LVIS_SELECTED | LVIS_FOCUSED));
            EXPECT_EQ(sListChanges[0].lParam, 100);

            // A click on row 2: row 0 loses its state first, then row 2 gains it, then the click.
            sListChanges.clear();
            sEvents.clear();
            RECT row;
            row.left = LVIR_BOUNDS;
            ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 2, (LPARAM)&row));
            LVHITTESTINFO hit{};
            hit.pt = {row.left + 5, (row.top + row.bottom) / 2};
            EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, (LPARAM)&hit), 2);
            ASSERT_TRUE(TestClickAt(list, hit.pt.x, hit.pt.y));
            TestProcessEvents();
            ASSERT_GE(sListChanges.size(), 2u);
            EXPECT_EQ(sListChanges.front().iItem, 0);
            EXPECT_EQ(sListChanges.front().uNewState, 0u);
            EXPECT_EQ(sListChanges.back().iItem, 2);
            EXPECT_TRUE(sListChanges.back().uNewState & LVIS_SELECTED);
            std::vector<SEvent> events = Only(IdListView);
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), (SEvent{IdListView, NM_CLICK}));
            EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED), 2);
            EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);

            sEvents.clear();
            EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 1, 0));
            EXPECT_EQ(Only(IdListView).front(), (SEvent{IdListView, LVN_DELETEITEM}));
            EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
            EndDialog(dialog, IDCANCEL);
        });
}

TEST(UserDialogTest, TreeViewAsksBeforeTheSelectionMoves)
{
    RunDialog(
        [](HWND dialog)
        {
            HWND tree = GetDlgItem(dialog, IdTree);
            EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
            EXPECT_EQ((HTREEITEM)SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0), sRoot);
            EXPECT_EQ((HTREEITEM)SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)sRoot), sChild);
            EXPECT_EQ((HTREEITEM)SendMessage(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)sChild), sRoot);
            SendMessage(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)sRoot);
            EXPECT_TRUE(SendMessage(tree, TVM_GETITEMSTATE, (WPARAM)sRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
            EXPECT_TRUE(Only(IdTree).empty()) << "expanding from code tells nothing";

            sTreeChanges.clear();
            EXPECT_TRUE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)sChild));
            ASSERT_EQ(sTreeChanges.size(), 2u);
            EXPECT_EQ(sTreeChanges[0].hdr.code, (UINT)TVN_SELCHANGING);
            EXPECT_EQ(sTreeChanges[1].hdr.code, (UINT)TVN_SELCHANGED);
            EXPECT_EQ(sTreeChanges[1].itemNew.hItem, sChild);
            EXPECT_EQ(sTreeChanges[1].itemNew.lParam, 2);
            EXPECT_EQ((HTREEITEM)SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), sChild);

            // A click on the root by the user, told with the mouse as its cause.
            RECT rect;
            memcpy(&rect, &sRoot, sizeof(sRoot));
            ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&rect));
            sTreeChanges.clear();
            sEvents.clear();
            TestClickAt(tree, rect.left + 3, (rect.top + rect.bottom) / 2);
            ASSERT_EQ(sTreeChanges.size(), 2u);
            EXPECT_EQ(sTreeChanges[1].itemOld.hItem, sChild);
            EXPECT_EQ(sTreeChanges[1].itemNew.hItem, sRoot);
            EXPECT_EQ(sTreeChanges[1].action, (UINT)TVC_BYMOUSE);
            EXPECT_EQ(Only(IdTree).back(), (SEvent{IdTree, NM_CLICK}));

            sEvents.clear();
            EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT));
            EXPECT_EQ(Only(IdTree),
                      (std::vector<SEvent>{{IdTree, TVN_DELETEITEM}, {IdTree, TVN_DELETEITEM}}));
            EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
            EndDialog(dialog, IDCANCEL);
        });
}

namespace
{

struct SStream
{
    std::string data;
    size_t at = 0;
};

DWORD CALLBACK ReadFromString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    auto* s = (SStream*)cookie;
    LONG n = (LONG)std::min<size_t>((size_t)count, s->data.size() - s->at);
    memcpy(buffer, s->data.data() + s->at, (size_t)n);
    s->at += (size_t)n;
    *done = n;
    return 0;
}

DWORD CALLBACK WriteToString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    ((SStream*)cookie)->data.append((const char*)buffer, (size_t)count);
    *done = count;
    return 0;
}

std::string StreamOut(HWND rich, WPARAM format)
{
    SStream out;
    EDITSTREAM stream{(DWORD_PTR)&out, 0, WriteToString};
    SendMessage(rich, EM_STREAMOUT, format, (LPARAM)&stream);
    return out.data;
}

void StreamIn(HWND rich, WPARAM format, const std::string& data)
{
    SStream in{data};
    EDITSTREAM stream{(DWORD_PTR)&in, 0, ReadFromString};
    SendMessage(rich, EM_STREAMIN, format, (LPARAM)&stream);
}

} // namespace

TEST(UserDialogTest, RichEditKeepsFormatsThroughRtf)
{
    RunDialog(
        [](HWND dialog)
        {
            HWND rich = GetDlgItem(dialog, IdRich);
            SendMessage(rich, EM_SETEVENTMASK, 0, ENM_CHANGE);
            StreamIn(rich, SF_TEXT, "plain bold");
            char text[32];
            GetWindowText(rich, text, sizeof(text));
            EXPECT_STREQ(text, "plain bold");

            // "bold" in bold, 11 points, in the centre.
            CHARRANGE range{6, 10};
            SendMessage(rich, EM_EXSETSEL, 0, (LPARAM)&range);
            CHARFORMAT format{};
            format.cbSize = sizeof(format);
            format.dwMask = CFM_BOLD | CFM_SIZE;
            format.dwEffects = CFE_BOLD;
            format.yHeight = 11 * 20;
            SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
            PARAFORMAT paragraph{};
            paragraph.cbSize = sizeof(paragraph);
            paragraph.dwMask = PFM_ALIGNMENT;
            paragraph.wAlignment = PFA_CENTER;
            SendMessage(rich, EM_SETPARAFORMAT, 0, (LPARAM)&paragraph);

            std::string rtf = StreamOut(rich, SF_RTF);
            EXPECT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
            EXPECT_NE(rtf.find("\\b"), std::string::npos);
            EXPECT_NE(rtf.find("\\fs22"), std::string::npos);
            EXPECT_NE(rtf.find("\\qc"), std::string::npos);
            EXPECT_EQ(StreamOut(rich, SF_TEXT), "plain bold");

            // Back in, the formats return.
            sEvents.clear();
            StreamIn(rich, SF_RTF, rtf);
            EXPECT_EQ(Only(IdRich).back(), (SEvent{IdRich, EN_CHANGE}));
            GetWindowText(rich, text, sizeof(text));
            EXPECT_STREQ(text, "plain bold");
            range = {7, 8};
            SendMessage(rich, EM_EXSETSEL, 0, (LPARAM)&range);
            CHARFORMAT read{};
            read.cbSize = sizeof(read);
            SendMessage(rich, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&read);
            EXPECT_TRUE(read.dwEffects & CFE_BOLD);
            EXPECT_EQ(read.yHeight / 20, 11);
            PARAFORMAT readParagraph{};
            readParagraph.cbSize = sizeof(readParagraph);
            SendMessage(rich, EM_GETPARAFORMAT, 0, (LPARAM)&readParagraph);
            EXPECT_EQ(readParagraph.wAlignment, PFA_CENTER);
            range = {0, 10};
            SendMessage(rich, EM_EXSETSEL, 0, (LPARAM)&range);
            SendMessage(rich, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&read);
            EXPECT_FALSE(read.dwMask & CFM_BOLD) << "a mixed selection reports no bold";

            HWND address = GetDlgItem(dialog, IdAddress);
            SendMessage(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
            DWORD value = 0;
            EXPECT_EQ(SendMessage(address, IPM_GETADDRESS, 0, (LPARAM)&value), 4);
            EXPECT_EQ(value, (DWORD)MAKEIPADDRESS(192, 168, 1, 20));
            SendMessage(address, IPM_CLEARADDRESS, 0, 0);
            EXPECT_TRUE(SendMessage(address, IPM_ISBLANK, 0, 0));

            HWND header = GetDlgItem(dialog, IdHeader);
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = (LPSTR) "Column";
            item.cxy = 70;
            EXPECT_EQ(SendMessage(header, HDM_INSERTITEM, 0, (LPARAM)&item), 0);
            EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 1);
            RECT r;
            SendMessage(header, HDM_GETITEMRECT, 0, (LPARAM)&r);
            EXPECT_EQ(r.right - r.left, 70);
            sEvents.clear();
            TestClickAt(header, 10, 5);
            EXPECT_EQ(Only(IdHeader), (std::vector<SEvent>{{IdHeader, HDN_ITEMCLICK}}));
            EndDialog(dialog, IDCANCEL);
        });
}

namespace
{

std::vector<UINT_PTR> sTipAsked;

LRESULT CALLBACK TipOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && ((NMHDR*)lParam)->code == TTN_GETDISPINFOA)
    {
        auto* info = (NMTTDISPINFOA*)lParam;
        sTipAsked.push_back(info->hdr.idFrom);
        strcpy(info->szText, "the tip");
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST(UserDialogTest, ToolTipsAskTheirOwnerForCallbackTexts)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = TipOwnerProc;
    wc.lpszClassName = "UserTestTipOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "UserTestTipOwner", "Tips", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, owner,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFO tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = 33;
    tool.rect = {0, 0, 50, 50};
    tool.lpszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, (LPARAM)&tool));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TTHITTESTINFO hit{};
    hit.hwnd = owner;
    hit.pt = {10, 10};
    EXPECT_TRUE(SendMessage(tip, TTM_HITTEST, 0, (LPARAM)&hit));
    hit.pt = {60, 10};
    EXPECT_FALSE(SendMessage(tip, TTM_HITTEST, 0, (LPARAM)&hit));

    // The pointer rests over the tool: relayed moves show the tip after the delay.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    sTipAsked.clear();
    MSG move{owner, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {0, 0}};
    SendMessage(tip, TTM_RELAYEVENT, 0, (LPARAM)&move);
    TestProcessEvents(100);
    EXPECT_EQ(sTipAsked, (std::vector<UINT_PTR>{33}));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(tip)) << "owned windows go with their owner";
}

TEST(UserDialogTest, AControlDestroyedWithANotificationPendingTellsNothing)
{
    HWND dialog = CreateDialogIndirectParam(nullptr, &kDialog, nullptr, EveryControlProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, IdListView);
    HWND track = GetDlgItem(dialog, IdTrack);
    // Both tell their parent a moment later: the list its click, the trackbar the end of a key move.
    SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessage(track, TBM_SETPOS, TRUE, 3);
    SendMessage(track, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(track, WM_KEYUP, VK_RIGHT, 0);
    sEvents.clear();
    DestroyWindow(dialog);
    TestProcessEvents(20);
    EXPECT_TRUE(sEvents.empty());
}
