#include "uikit/Resource.h"

#include "uikit/tests/WindowTest.h"

#include "ui/afx/GdiObject.h"
#include "ui/afx/String.h"
#include "ui/Resources.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}
} // namespace

TEST(UikitResources, EveryDialogIsFoundInTheChainAndLaysOutInDialogUnits)
{
    // The expand panel's template is a child's: it is made inside a window.
    HWND host =
        CreateWindowEx(0, "#32770", "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    const UINT dialogs[] = {IDD_PROMPTER,        IDD_SELECTOR, IDD_IP_PROMPTER, IDD_PROGRESS,
                            IDD_REPEAT_PROMPTER, IDD_ABOUT,    IDD_EXPAND_PANEL};
    for (UINT id : dialogs)
    {
        HINSTANCE found = nullptr;
        const SDialogTemplate* t = FindDialogTemplate(nullptr, MAKEINTRESOURCE(id), &found);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(found, UUikitResources::GetModule());
        HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(id), id == IDD_EXPAND_PANEL ? host : nullptr,
                                        &PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << id;
        CRect client;
        GetClientRect(dialog, &client);
        CRect size(0, 0, t->cx, t->cy);
        MapDialogRect(dialog, &size);
        EXPECT_EQ(client.Size(), size.Size()) << id;
        for (UINT i = 0; i < t->controlCount; ++i)
        {
            const SDialogControl& c = t->controls[i];
            if (c.id == IDC_STATIC)
                continue;
            CRect expected(c.x, c.y, c.x + c.cx, c.y + c.cy);
            MapDialogRect(dialog, &expected);
            CRect actual = ItemRect(dialog, c.id);
            // Combo boxes and IP fields may keep their own height; their place and width are the template's.
            EXPECT_EQ(actual.TopLeft(), expected.TopLeft()) << id << " control " << c.id;
            EXPECT_EQ(actual.Width(), expected.Width()) << id << " control " << c.id;
        }
        DestroyWindow(dialog);
    }
    DestroyWindow(host);
}

TEST(UikitResources, TemplatesCarryTheirTextsAndButtons)
{
    struct Case
    {
        UINT dialog;
        int control;
        const char* text;
    } cases[] = {
        {IDD_PROGRESS, IDCANCEL, "Cancel"},
        {IDD_REPEAT_PROMPTER, IDYES, "Yes"},
        {IDD_REPEAT_PROMPTER, IDNO, "No"},
        {IDD_REPEAT_PROMPTER, IDC_APPLY_TO_ALL, "Apply to All"},
        {IDD_ABOUT, IDC_ABOUT_MORE, "More..."},
        {IDD_ABOUT, IDOK, "OK"},
        {IDD_PROMPTER, IDOK, "OK"},
        {IDD_SELECTOR, IDCANCEL, "Cancel"},
    };
    for (const Case& c : cases)
    {
        HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(c.dialog), nullptr, &PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ItemText(dialog, c.control), c.text) << c.dialog;
        if (c.dialog == IDD_PROGRESS)
        {
            EXPECT_EQ(Text(dialog), "Progress");
        }
        if (c.dialog == IDD_REPEAT_PROMPTER)
        {
            EXPECT_EQ(GetDlgItem(dialog, IDCANCEL), nullptr);
        }
        DestroyWindow(dialog);
    }
}

TEST(UikitResources, BitmapsLoadThroughTheChain)
{
    struct Case
    {
        UINT id;
        int width;
        int height;
    } cases[] = {{IDB_SPLASH, 360, 200},       {IDB_ABOUT, 48, 48},          {IDB_EXPAND_NORMAL, 16, 16},
                 {IDB_EXPAND_PRESSED, 16, 16}, {IDB_EXPAND_FOCUSED, 16, 16}, {IDB_EXPAND_DISABLED, 16, 16},
                 {IDB_EXPAND_CHECKED, 16, 16}};
    for (const Case& c : cases)
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, c.width) << c.id;
        EXPECT_EQ(info.bmHeight, c.height) << c.id;
    }
    // The menu of the toolkit's commands and the status prompts of its download items.
    EXPECT_NE(FindMenuTemplate(nullptr, MAKEINTRESOURCE(IDR_UIKIT_MENU), nullptr), nullptr);
    CString prompt;
    EXPECT_TRUE(prompt.LoadString(ID_DOWNLOAD_DIVX));
    EXPECT_GE(prompt.Find("DivX"), 0);
}
