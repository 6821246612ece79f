#include "uikit/AboutDialog.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/DirectShow.h"
#include "uikit/OstrelApp.h"
#include "uikit/Resource.h"
#include "uikit/SplashWindow.h"
#include "uikit/WebAddresses.h"

#include "uikit/tests/WindowTest.h"

#include "com/Apartment.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/Menu.h"
#include "ui/Resources.h"
#include "win32/Module.h"
#include "win32/Profile.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace windowtest;
namespace fs = std::filesystem;

namespace
{
enum
{
    kEditDialog = 7401,
    kEdit = 100,
    kEditable = 101,
    kList = 102,
    kPlainEdit = 103,
};

const SDialogControl kEditControls[] = {
    {"EDIT", kEdit, "clip one", 4, 4, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", kEditable, "", 4, 20, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", kList, "", 4, 36, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"EDIT", kPlainEdit, "", 4, 52, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogTemplate kEditTemplate = {kEditDialog,
                                       nullptr,
                                       DS_SETFONT | WS_POPUP | WS_CAPTION,
                                       0,
                                       0,
                                       0,
                                       120,
                                       80,
                                       nullptr,
                                       nullptr,
                                       "Edit",
                                       8,
                                       "MS Sans Serif",
                                       kEditControls,
                                       sizeof(kEditControls) / sizeof(kEditControls[0])};
const SResourceTable kTable = {
    "uikitapplicationtests", &kEditTemplate, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class CTestApp : public COstrelApp
{
public:
    explicit CTestApp(unsigned int splash = 0)
    {
        mApplicationId.SetId(55381);
        mSplashBitmap = splash;
    }
};

class CEditDialog : public CDialog
{
public:
    CEditDialog() : CDialog(kEditDialog) {}
    CEdit mEdit;
    CComboBox mEditable;
    CComboBox mList;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kEdit, mEdit);
        DDX_Control(dx, kEditable, mEditable);
        DDX_Control(dx, kList, mList);
    }
};

// The per-user folder of the test's own, where settings.ini and the registry go.
class ApplicationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-application-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        ClearPromptResponder();
    }
    void TearDown() override
    {
        ClearPromptResponder();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    std::string mHome;
};

// Whether the command is enabled when its menu opens in the dialog (the route goes on to the application).
bool Enabled(HWND dialog, UINT command)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, command, "command");
    SendMessage(dialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    return !(popup.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED);
}
} // namespace

TEST_F(ApplicationTest, EditCommandsFollowTheFocusedFieldOrCombo)
{
    CTestApp app;
    CEditDialog dialog;
    ASSERT_TRUE(dialog.Create(kEditDialog));
    dialog.ShowWindow(SW_SHOW);
    dialog.mEditable.SetWindowText("29.97");
    dialog.mList.AddString("AVI");
    HWND window = dialog.m_hWnd;
    struct Case
    {
        int focus; // 0: nothing of the dialog
        bool select;
        bool cut;   // and copy
        bool paste; // and select all
        bool clear;
    } cases[] = {
        {kEdit, false, false, true, false},      // no selection: Cut, Copy and Clear off, Paste on
        {kEdit, true, true, true, true},         //
        {kEditable, true, true, true, false},    // Clear only ever for an edit field
        {kEditable, false, false, true, false},  //
        {kList, true, false, false, false},      // a drop-down list has no field to take text
        {kPlainEdit, true, false, false, false}, // not a framework edit control of the dialog
    };
    for (const Case& c : cases)
    {
        HWND focus = GetDlgItem(window, c.focus);
        SetFocus(focus);
        if (c.focus == kEditable)
            dialog.mEditable.SetEditSel(c.select ? 0 : 2, c.select ? 2 : 2);
        else
            SendMessage(focus, EM_SETSEL, c.select ? 0 : 3, 3);
        EXPECT_EQ(Enabled(window, ID_EDIT_CUT), c.cut) << c.focus << c.select;
        EXPECT_EQ(Enabled(window, ID_EDIT_COPY), c.cut) << c.focus << c.select;
        EXPECT_EQ(Enabled(window, ID_EDIT_PASTE), c.paste) << c.focus << c.select;
        EXPECT_EQ(Enabled(window, ID_EDIT_SELECT_ALL), c.paste) << c.focus << c.select;
        EXPECT_EQ(Enabled(window, ID_EDIT_CLEAR), c.clear) << c.focus << c.select;
        EXPECT_FALSE(Enabled(window, ID_EDIT_UNDO));
        EXPECT_FALSE(Enabled(window, ID_EDIT_REDO));
    }

    // The commands act on the focused control.
    SetFocus(dialog.mEdit.m_hWnd);
    dialog.mEdit.SetSel(0, 5); // "clip "
    SendMessage(window, WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_EQ(Text(dialog.mEdit.m_hWnd), "one");
    SendMessage(window, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    int start = -1, end = -1;
    dialog.mEdit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    SendMessage(window, WM_COMMAND, ID_EDIT_CLEAR, 0);
    EXPECT_EQ(Text(dialog.mEdit.m_hWnd), "");
    EXPECT_TRUE(dialog.mEdit.CanUndo()); // cleared as an undoable change
    SendMessage(window, WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(Text(dialog.mEdit.m_hWnd), "clip ");

    SetFocus(dialog.mEditable.m_hWnd);
    SendMessage(window, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    SendMessage(window, WM_COMMAND, ID_EDIT_COPY, 0);
    SetFocus(dialog.mEdit.m_hWnd);
    dialog.mEdit.SetSel(0, -1);
    SendMessage(window, WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(Text(dialog.mEdit.m_hWnd), "29.97");
    dialog.DestroyWindow();
}

TEST_F(ApplicationTest, InitInstanceSetsTheMakersKeyAndShowsTheSplashWhichAClickCloses)
{
    CTestApp app(IDB_SPLASH);
    EXPECT_EQ(StApplicationId::Id(), 55381u);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_STREQ(app.m_pszRegistryKey, "Ostrel");
    HWND splash = FindWindow(nullptr, "Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(IsWindowVisible(splash));
    EXPECT_TRUE(GetWindowLong(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLong(splash, GWL_STYLE) & (WS_BORDER | WS_CAPTION));
    // Sized to its picture and centred on the desktop.
    CRect rect, desktop;
    GetWindowRect(splash, &rect);
    GetClientRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(rect.Size(), CSize(360, 200));
    EXPECT_EQ(rect.TopLeft(), CPoint((desktop.Width() - 360) / 2, (desktop.Height() - 200) / 2));
    Grab(splash, "splash");
    TestClick(splash);
    EXPECT_FALSE(IsWindow(splash));
}

TEST_F(ApplicationTest, SplashEndsOnItsTimerAndShowsNothingWithoutAPicture)
{
    CSplashWindow::SplashWindow(IDB_SPLASH, 1);
    HWND splash = FindWindow(nullptr, "Splash");
    ASSERT_NE(splash, nullptr);
    TestProcessEvents(600);
    EXPECT_TRUE(IsWindow(splash));
    TestProcessEvents(900);
    EXPECT_FALSE(IsWindow(splash));

    CSplashWindow::SplashWindow(0, 1);
    CSplashWindow::SplashWindow(4242, 1);
    EXPECT_EQ(FindWindow(nullptr, "Splash"), nullptr);
}

TEST_F(ApplicationTest, AboutListsTheLibraryFolderModulesWithTheirVersions)
{
    CTestApp app;
    CFakeXdgOpen shell;
    std::string settings = std::string(UDirectoryUtils::GetAppDirectory()) + "settings.ini";
    bool shown = false;
    OnDialog(IDD_ABOUT,
             [&](HWND dialog)
             {
                 shown = true;
                 EXPECT_EQ(Text(dialog), "About Ostrel Feldana");
                 EXPECT_EQ(ItemText(dialog, IDC_ABOUT_PRODUCT), "Ostrel Feldana");
                 EXPECT_EQ(ItemText(dialog, IDC_ABOUT_VERSION), FELDANA_TEST_FULL_VERSION);
                 HWND list = GetDlgItem(dialog, IDC_ABOUT_LIST);
                 CListCtrl* modules = static_cast<CListCtrl*>(CWnd::FromHandle(list));
                 LVCOLUMN column = {};
                 char heading[32] = {};
                 column.mask = LVCF_TEXT | LVCF_WIDTH;
                 column.pszText = heading;
                 column.cchTextMax = sizeof(heading);
                 modules->GetColumn(0, &column);
                 EXPECT_STREQ(heading, "Component");
                 EXPECT_EQ(column.cx, 240);
                 modules->GetColumn(1, &column);
                 EXPECT_STREQ(heading, "Version");
                 EXPECT_EQ(column.cx, 80);
                 bool found = false;
                 for (int i = 0; i < modules->GetItemCount(); ++i)
                 {
                     CString name = modules->GetItemText(i, 0);
                     EXPECT_EQ(name.Right(3), ".so") << name;
                     EXPECT_EQ(name.Find('/'), -1) << name;
                     if (name == "libuikit.so")
                     {
                         found = true;
                         EXPECT_EQ(modules->GetItemText(i, 1), FELDANA_TEST_FULL_VERSION);
                     }
                 }
                 EXPECT_TRUE(found);
                 Grab(dialog, "about");
                 // "More..." opens the product's web page; an address that is not one opens nothing.
                 Click(dialog, IDC_ABOUT_MORE);
                 WritePrivateProfileString("Link", "Product", "file:///etc/passwd", settings.c_str());
                 Click(dialog, IDC_ABOUT_MORE);
                 Click(dialog, IDOK);
                 return IDOK;
             });
    app.About();
    EXPECT_TRUE(shown);
    // Web opens the home page.
    app.Web();
    auto runs = shell.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{UWebAddresses::GetHomePageAddress()});
    EXPECT_EQ(runs[1].arguments, std::vector<std::string>{UWebAddresses::GetHomePageAddress()});
    TestProcessEvents(100);
    EXPECT_EQ(shell.Runs().size(), 2u);
}

namespace
{
class CFolderAbout : public CAboutDialog
{
public:
    explicit CFolderAbout(const std::string& folder) { mFolder = folder.c_str(); }
    CListCtrl& List() { return mList; }
};
} // namespace

TEST_F(ApplicationTest, AboutListsOnlyModulesLyingDirectlyInTheFolder)
{
    std::string folder = mHome + "/lib/";
    fs::create_directories(folder + "plugins.so");
    std::ofstream(folder + "libalpha.so") << "not a module";
    std::ofstream(folder + "notes.txt") << "x";
    std::ofstream(folder + "plugins.so/libbeta.so") << "x";
    fs::copy_file(std::string(::GetProgramLibraryFolder()) + "/libuikit.so", folder + "libuikit.so");
    CFolderAbout about(folder);
    ASSERT_TRUE(about.Create(IDD_ABOUT));
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < about.List().GetItemCount(); ++i)
        rows.emplace_back(about.List().GetItemText(i, 0).Str(), about.List().GetItemText(i, 1).Str());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"libalpha.so", "0.0.0.0"}, {"libuikit.so", FELDANA_TEST_FULL_VERSION}}));
    about.DestroyWindow();
}

TEST(DirectShowGuard, InitialisesComOnceAndUninitialisesOnlyWhatItInitialised)
{
    std::thread(
        []
        {
            EXPECT_FALSE(com::IsThreadInitialized());
            {
                StDirectShow guard;
                EXPECT_EQ(StDirectShow::sDirectShow, &guard);
                EXPECT_TRUE(com::IsThreadInitialized());
                {
                    StDirectShow second;
                    StDirectShow copy(guard);
                    EXPECT_EQ(StDirectShow::sDirectShow, &guard);
                }
                // Neither the second guard nor the copy uninitialised.
                EXPECT_TRUE(com::IsThreadInitialized());
            }
            EXPECT_EQ(StDirectShow::sDirectShow, nullptr);
            EXPECT_FALSE(com::IsThreadInitialized());
        })
        .join();

    // A thread already in the multithreaded model keeps it: the refused guard does not uninitialise.
    std::thread(
        []
        {
            ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
            {
                StDirectShow guard;
                EXPECT_EQ(StDirectShow::sDirectShow, &guard);
            }
            EXPECT_TRUE(com::IsThreadInitialized());
            CoUninitialize();
            EXPECT_FALSE(com::IsThreadInitialized());
        })
        .join();
}
