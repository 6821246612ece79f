// The resource chain, menus, message boxes through the test hook, and what owner-drawn and coloured
// controls ask of their parent.

#include "ui/Resources.h"
#include "ui/TestHook.h"
#include "ui/WinGdi.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

#include <QApplication>

namespace
{

// Two string tables that share id 5 on purpose, so a test can tell which module answered. Id 6 is
// in the library alone, and id 7 is in neither.
const SStringEntry kLibraryStrings[] = {{5, "library five"}, {6, "library six"}};
const SStringEntry kProgramStrings[] = {{5, "program five"}};
// The menu tree is written as a flat list. MF_POPUP opens a level whose items follow at once, and
// MF_END marks the last item of its level. Here E&xit closes &File, and &Size carries MF_END
// because it is the last top-level entry, though its own two items still follow. The result is two
// top-level menus, with three items in &File, the separator included.
const SMenuItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 101, "&Open...\tCtrl+O"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, 102, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Size"},
    {MF_STRING | MF_GRAYED, 201, "DVD"},
    {MF_STRING | MF_CHECKED | MF_END, 202, "VCD"},
};
const SMenuTemplate kMenus[] = {{300, nullptr, kMenuItems, sizeof(kMenuItems) / sizeof(kMenuItems[0])}};

// Value-initialises the table, so any field not set here is zero or null. Only pointers are
// stored, so the arrays passed in must outlive the table, and the counts must match them.
SResourceTable MakeTable(const char* name, const SStringEntry* strings, UINT count,
                         const SMenuTemplate* menus, UINT menuCount)
{
    SResourceTable t{};
    t.moduleName = name;
    t.strings = strings;
    t.stringCount = count;
    t.menus = menus;
    t.menuCount = menuCount;
    return t;
}

// The counts are written by hand and must change along with the arrays above. The menu template is
// in the library only, so a search that begins with the program has to go on to find it.
const SResourceTable kLibrary = MakeTable("usertestlib", kLibraryStrings, 2, kMenus, 1);
const SResourceTable kProgram = MakeTable("usertestprogram", kProgramStrings, 1, nullptr, 0);

// Messages noted by MenuOwnerProc, in order of arrival. It outlives each step, so a test clears it
// before the action it wants to check.
std::vector<std::pair<UINT, WPARAM>> sMessages;

LRESULT CALLBACK MenuOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The wParam of WM_INITMENUPOPUP is a menu handle, which differs from run to run. Storing 0 in
    // its place lets a test compare the whole list exactly.
    if (message == WM_COMMAND || message == WM_INITMENUPOPUP || message == WM_SYSCOMMAND)
        sMessages.push_back({message, message == WM_INITMENUPOPUP ? (WPARAM)0 : wParam});
    // Ends here so that DefWindowProc does not act on the system command. The other recorded
    // messages still go on to it.
    if (message == WM_SYSCOMMAND)
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is registered on the first call only, since a class name can't be registered twice.
// The caption "Owner" and WS_VISIBLE matter: the menu test finds the Qt widget by its title and
// visibility.
HWND MakeOwner()
{
    static bool sRegistered = false;
    if (!sRegistered)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = MenuOwnerProc;
        wc.lpszClassName = "UserTestMenuOwner";
        RegisterClass(&wc);
        sRegistered = true;
    }
    return CreateWindowEx(0, "UserTestMenuOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                          nullptr, nullptr, nullptr, nullptr);
}

// Empties the message queue without blocking, then lets the test hook process events. It goes
// round five times because handling one message or event can queue another.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 5; ++i)
    {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        TestProcessEvents(2);
    }
}

} // namespace

TEST(UserResourceTest, TheChainFindsTheProgramFirstThenTheLibraries)
{
    HINSTANCE library = RegisterResourceModule(&kLibrary, FALSE);
    // The program is registered after the library, yet its strings must win, so the TRUE flag
    // decides the order and not the time of registration.
    HINSTANCE program = RegisterResourceModule(&kProgram, TRUE);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(RegisterResourceModule(&kLibrary, FALSE), library); // once only
    char text[64];
    EXPECT_EQ(LoadString(nullptr, 5, text, sizeof(text)), 12);
    EXPECT_STREQ(text, "program five");
    EXPECT_GT(LoadString(nullptr, 6, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "library six");
    EXPECT_GT(LoadString(library, 5, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "library five");
    EXPECT_EQ(LoadString(program, 6, text, sizeof(text)), 0) << "a module's own look-up stays in it";
    // A miss returns 0 and also empties the buffer, so the text of the previous look-up does not
    // linger.
    EXPECT_EQ(LoadString(nullptr, 7, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "");
    // A size of 4 leaves room for three characters and the terminator, and the return value counts
    // only the characters.
    EXPECT_EQ(LoadString(nullptr, 5, text, 4), 3); // cut to the buffer
    EXPECT_STREQ(text, "pro");
    EXPECT_EQ(FindResourceModule(MAKEINTRESOURCE(300), RT_MENU), library);
    EXPECT_EQ(GetResourceModule("usertestlib"), library);
    // With the program gone, id 5 falls through to the library, which shows that its entry was
    // hidden and not replaced.
    UnregisterResourceModule(program);
    EXPECT_GT(LoadString(nullptr, 5, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "library five");
    UnregisterResourceModule(library);
}

TEST(UserResourceTest, MenusFromTemplatesAnswerAndSendTheirCommands)
{
    HINSTANCE library = RegisterResourceModule(&kLibrary, FALSE);
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(300));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 2), 102u);
    EXPECT_EQ(GetMenuItemID(menu, 0), (UINT)-1) << "a popup has no id";
    char text[32];
    // A look-up by command searches the submenus too: 101 sits inside &File, but the top-level
    // handle is enough.
    GetMenuString(menu, 101, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
    // The return value is the state before the change, so enabling a grayed item gives MF_GRAYED.
    // CheckMenuItem below works the same way, and an unknown id gives -1.
    EXPECT_EQ(EnableMenuItem(menu, 201, MF_ENABLED), (UINT)MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(menu, 202, MF_UNCHECKED), (DWORD)MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), (UINT)-1);

    HWND owner = MakeOwner();
    ASSERT_TRUE(SetMenu(owner, menu));
    EXPECT_EQ(GetMenu(owner), menu);
    // The menu bar's items, chosen through Qt, come as WM_COMMAND with their ids.
    QMenuBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == "Owner" && top->isVisible())
            bar = top->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* popup = bar->actions()[0]->menu();
    ASSERT_NE(popup, nullptr);
    sMessages.clear();
    // The popup is never opened on screen, so its signal is emitted by hand to bring about
    // WM_INITMENUPOPUP.
    emit popup->aboutToShow();
    ASSERT_FALSE(popup->actions().isEmpty());
    popup->actions()[0]->trigger();
    Pump();
    // Compares the whole list, so an extra message or a different order fails as well. The high
    // word of wParam is 0 for a command from a menu.
    EXPECT_EQ(sMessages, (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENUPOPUP, 0},
                                                               {WM_COMMAND, MAKEWPARAM(101, 0)}}));

    // A popup menu: the test hook chooses.
    HMENU context = CreatePopupMenu();
    AppendMenu(context, MF_STRING, 7, "Seven");
    AppendMenu(context, MF_STRING, 8, "Eight");
    // The answer must be queued before the call, because TrackPopupMenu takes its choice from the
    // hook while it runs. With TPM_RETURNCMD the chosen id comes back as the result.
    QueuePromptAnswer(EPromptKind::Menu, SPromptAnswer{8, {}, 0});
    EXPECT_EQ(TrackPopupMenu(context, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 8);
    ASSERT_FALSE(GetPromptLog().empty());
    EXPECT_EQ(GetPromptLog().back().itemIds, (std::vector<UINT>{7, 8}));
    sMessages.clear();
    QueuePromptAnswer(EPromptKind::Menu, SPromptAnswer{7, {}, 0});
    // Without TPM_RETURNCMD the result only reports success, and the choice reaches the owner as
    // WM_COMMAND. Only the last message is checked, as others may come before it.
    EXPECT_TRUE(TrackPopupMenu(context, 0, 10, 10, 0, owner, nullptr));
    Pump();
    ASSERT_FALSE(sMessages.empty());
    EXPECT_EQ(sMessages.back(), (std::pair<UINT, WPARAM>{WM_COMMAND, MAKEWPARAM(7, 0)}));
    EXPECT_EQ(ClearPromptResponder(), 0u);

    // The system menu's items come as WM_SYSCOMMAND.
    HMENU system = GetSystemMenu(owner, FALSE);
    ASSERT_NE(system, nullptr);
    // The id is a multiple of 16 because Windows keeps the low four bits of a WM_SYSCOMMAND wParam
    // for its own use.
    AppendMenu(system, MF_STRING, 0x10, "About...");
    sMessages.clear();
    QueuePromptAnswer(EPromptKind::Menu, SPromptAnswer{0x10, {}, 0});
    TrackPopupMenu(system, 0, 0, 0, 0, owner, nullptr);
    Pump();
    ASSERT_FALSE(sMessages.empty());
    EXPECT_EQ(sMessages.back(), (std::pair<UINT, WPARAM>{WM_SYSCOMMAND, 0x10}));
    ClearPromptResponder();
    // The popup menu was never attached to a window, so it has to be destroyed separately.
    DestroyMenu(context);
    DestroyWindow(owner); // destroys its menu
    EXPECT_FALSE(IsMenu(menu));
    UnregisterResourceModule(library);
}

TEST(UserResourceTest, MessageBoxesAreAnsweredByTheTestHook)
{
    QueuePromptAnswer(EPromptKind::MessageBox, SPromptAnswer{IDNO, {}, 0});
    EXPECT_EQ(MessageBox(nullptr, "Overwrite the file?", "Feldana", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The exact count and the fixed indexes below need a log that holds no prompts from earlier
    // tests.
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].text, "Overwrite the file?");
    EXPECT_EQ(GetPromptLog()[0].caption, "Feldana");
    EXPECT_EQ(GetPromptLog()[0].style, (UINT)(MB_YESNO | MB_ICONQUESTION));
    // An answer of 0 means the default button.
    QueuePromptAnswer(EPromptKind::MessageBox, SPromptAnswer{0, {}, 0});
    // MB_DEFBUTTON2 makes the second button, Cancel, the default, so an answer of 0 becomes
    // IDCANCEL. The null caption is logged as "Error".
    EXPECT_EQ(MessageBox(nullptr, "Retry?", nullptr, MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(GetPromptLog()[1].caption, "Error");
    ClearPromptResponder();
}

namespace
{

// These hold copies, because the structure behind lParam is only good while its message is being
// handled.
std::vector<MEASUREITEMSTRUCT> sMeasured;
std::vector<DRAWITEMSTRUCT> sDrawn;
// Owned by the test, which creates it before the dialog and deletes it after. OwnerDrawProc only
// lends it to the control.
HBRUSH sStaticBrush = nullptr;

INT_PTR CALLBACK OwnerDrawProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_INITDIALOG:
            SendDlgItemMessage(dialog, 10, CB_ADDSTRING, 0, (LPARAM) "one");
            SendDlgItemMessage(dialog, 10, CB_ADDSTRING, 0, (LPARAM) "two");
            // Selects "two", index 1, which is the itemID the test later expects for the selection
            // field.
            SendDlgItemMessage(dialog, 10, CB_SETCURSEL, 1, 0);
            return TRUE;
        case WM_MEASUREITEM:
        {
            auto* mis = (MEASUREITEMSTRUCT*)lParam;
            // Copied before the height is set, so the record shows what the control sent and not
            // the reply.
            sMeasured.push_back(*mis);
            mis->itemHeight = 20;
            return TRUE;
        }
        case WM_DRAWITEM:
        {
            auto* dis = (DRAWITEMSTRUCT*)lParam;
            sDrawn.push_back(*dis);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dis->hDC, &dis->rcItem, red);
            DeleteObject(red);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID((HWND)lParam) == 11)
            {
                SetTextColor((HDC)wParam, RGB(0, 0, 255));
                // For the WM_CTLCOLOR messages a dialog procedure returns the brush itself as its
                // result. Controls other than 11 get FALSE and keep their default colours.
                return (INT_PTR)sStaticBrush;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

} // namespace

TEST(UserResourceTest, OwnerDrawnAndColouredControlsAskTheirParent)
{
    static const SDialogControl controls[] = {
        {"COMBOBOX", 10, "", 5, 5, 80, 60,
         CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VISIBLE, 0},
        {"STATIC", 11, "Coloured", 5, 30, 80, 10, SS_LEFT | WS_VISIBLE, 0},
        {"BUTTON", 12, "", 5, 45, 40, 14, BS_OWNERDRAW | WS_VISIBLE, 0},
    };
    // The last field is the number of controls and must follow the array above. The ids 10, 11 and
    // 12 are also used in OwnerDrawProc and in the checks below.
    static const SDialogTemplate t = {800,
                                      nullptr,
                                      DS_SETFONT | WS_POPUP | WS_VISIBLE,
                                      0,
                                      0,
                                      0,
                                      120,
                                      70,
                                      nullptr,
                                      nullptr,
                                      "",
                                      8,
                                      "MS Sans Serif",
                                      controls,
                                      3};
    // Cleared before the dialog is made, since the combo box asks for its measurements during
    // creation.
    sMeasured.clear();
    sDrawn.clear();
    sStaticBrush = CreateSolidBrush(RGB(0, 128, 0));
    HWND dialog = CreateDialogIndirectParam(nullptr, &t, nullptr, OwnerDrawProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The selection field and the list items are measured when the combo box is made.
    ASSERT_EQ(sMeasured.size(), 2u);
    EXPECT_EQ(sMeasured[0].CtlType, (UINT)ODT_COMBOBOX);
    // An itemID of -1 stands for the selection field. The list needs just one more request, for
    // item 0, because CBS_OWNERDRAWFIXED gives all its items the same height.
    EXPECT_EQ(sMeasured[0].itemID, (UINT)-1);
    EXPECT_EQ(sMeasured[1].itemID, 0u);
    EXPECT_EQ(SendDlgItemMessage(dialog, 10, CB_GETITEMHEIGHT, 0, 0), 20);

    QTemporaryDir folder;
    std::string path = (folder.path() + "/dialog.png").toStdString();
    // Taking the picture makes the controls paint, so sDrawn is examined only after this.
    ASSERT_TRUE(GrabWindowToPng(dialog, path.c_str()));
    bool field = false, button = false;
    for (const DRAWITEMSTRUCT& d : sDrawn)
    {
        if (d.CtlType == ODT_COMBOBOX && (d.itemState & ODS_COMBOBOXEDIT))
        {
            field = true;
            EXPECT_EQ(d.itemID, 1u) << "the field shows the selected item";
            EXPECT_EQ(d.hwndItem, GetDlgItem(dialog, 10));
        }
        if (d.CtlType == ODT_BUTTON)
            button = d.CtlID == 12;
    }
    EXPECT_TRUE(field);
    EXPECT_TRUE(button);
    // What the parent drew and the brush it gave show in the picture.
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    RECT buttonRect, staticRect;
    GetWindowRect(GetDlgItem(dialog, 12), &buttonRect);
    GetWindowRect(GetDlgItem(dialog, 11), &staticRect);
    POINT origin{0, 0};
    // Window rectangles are in screen coordinates, while the picture is read from the dialog's
    // client corner, so that corner is subtracted. With a button from 100 to 160 and an origin of
    // 90, the middle is 130 - 90 = 40.
    ClientToScreen(dialog, &origin);
    QColor inButton = picture.pixelColor((buttonRect.left + buttonRect.right) / 2 - origin.x,
                                         (buttonRect.top + buttonRect.bottom) / 2 - origin.y);
    EXPECT_EQ(inButton, QColor(255, 0, 0));
    // Samples two pixels in from the bottom right corner, away from the left-aligned text, so that
    // the background brush is read and not a blue letter.
    QColor inStatic = picture.pixelColor(staticRect.right - origin.x - 2, staticRect.bottom - origin.y - 2);
    EXPECT_EQ(inStatic, QColor(0, 128, 0));
    DestroyWindow(dialog);
    // Deleted only after the dialog is gone, since the static control may paint with this brush
    // for as long as it exists.
    DeleteObject(sStaticBrush);
}
