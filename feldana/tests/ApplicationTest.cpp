// The application object: the product it makes the process, the start that ends before the main dialog
// without the streaming runtime, and the commands the main dialog leaves to it.

#include "ProgramFixture.h"

#include "feldana/FeldanaApp.h"

#include "graphkit/DirectShowUtils.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/Registry.h"
#include "uikit/Resource.h"

#include "corekit/ApplicationId.h"
#include "ui/afx/App.h"
#include "ui/Resources.h"
#include "win32/Profile.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace
{
// Stores one download link under the "Link" section, where the program looks it up by tag. The
// ASSERT leaves only this helper, so the calling test goes on after a failed write.
void StoreLink(const char* tag, const char* value)
{
    // Joined without a separator, so the directory has to end in one.
    std::string settings = std::string(UDirectoryUtils::GetAppDirectory()) + "settings.ini";
    ASSERT_TRUE(WritePrivateProfileString("Link", tag, value, settings.c_str()));
}
} // namespace

// The inner braces bound the application's lifetime: the product id is 0 before it, 55381 while it
// lives, and 0 again once its destructor has run.
TEST(FeldanaApp, MakesTheProcessFeldanaForEveryLibrary)
{
    CProgramHome home;
    EXPECT_EQ(StApplicationId::Id(), 0u);
    {
        CFeldanaApp application;
        EXPECT_EQ(AfxGetApp(), &application);
        EXPECT_EQ(StApplicationId::Id(), 55381u);
        EXPECT_EQ(std::string(UApplicationUtils::GetApplicationName(StApplicationId::Id())),
                  "Ostrel Feldana");
        // The key is the short name, not the longer display name checked just above.
        CRegistry value("Open", "File Type");
        EXPECT_EQ(std::string(value.GetApplicationKey()), "Feldana");
        // The program's splash picture and icon come first in the chain.
        HINSTANCE found = nullptr;
        // The literal numbers pin the ids of the splash and the icon, so renumbering them in the
        // header shows here.
        EXPECT_NE(FindBitmapResource(nullptr, MAKEINTRESOURCE(129), &found), nullptr);
        EXPECT_EQ(found, GetProgramResourceModule());
        EXPECT_NE(FindIconResource(nullptr, MAKEINTRESOURCE(128), &found), nullptr);
        EXPECT_EQ(found, GetProgramResourceModule());
    }
    EXPECT_EQ(StApplicationId::Id(), 0u);
}

// The run is made to miss the runtime by naming a library that does not exist. The user confirms
// the message, the stored link is opened, and the program ends with exit code 0.
TEST(FeldanaApp, WithoutTheStreamingRuntimeTheMainDialogNeverShows)
{
    CProgramHome home;
    CFakeXdgOpen handler;
    StoreLink("Download DX", "https://example.org/dx");
    // The name is static and outlives the run, so it is put back afterwards; otherwise later tests
    // in this process would miss the runtime too.
    const char* old = UDirectShowUtils::sRuntimeLibrary;
    UDirectShowUtils::sRuntimeLibrary = "missing-streaming-runtime.dll";
    // Queued ahead because the message comes up inside RunProgram.
    QueuePromptAnswer(EPromptKind::MessageBox, {IDOK, {}, 0});
    const SProgramRun run = RunProgram([](CFeldanaDialog&) { ADD_FAILURE() << "the main dialog showed"; });
    UDirectShowUtils::sRuntimeLibrary = old;

    EXPECT_FALSE(run.dialogShown);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.prompts.size(), 1u);
    EXPECT_EQ(run.prompts[0].text, "This software requires DirectX 8.0 and above to run. Please install the "
                                   "latest version of DirectX.");
    const auto runs = handler.WaitForRuns(1);
    // Stops here when nothing was opened, before the first element is read.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"https://example.org/dx"});
    // This is a different file from the settings.ini that StoreLink wrote; it stays absent because
    // the early end saves nothing.
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile()));
}

TEST(FeldanaApp, TheDialogLeavesAboutWebAndDownloadsToTheApplication)
{
    CProgramHome home;
    CFakeXdgOpen handler;
    // Each pair is the menu item's text and the tag of its link. Every link ends in its own tag,
    // so a command that opens another one's link is noticed.
    const char* const kDownloads[][2] = {
        {"Latest DirectX", "Download DX"},
        {"Windows Media Format runtime", "Download WMF"},
        {"Download Divx Codec", "Download Divx"},
    };
    for (const auto& download : kDownloads)
        StoreLink(download[1], (std::string("https://example.org/") + download[1]).c_str());
    std::vector<std::string> aboutTitles;
    const SProgramRun run = RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            // One at a time: each run of the shell is seen before the next command.
            for (size_t i = 0; i < std::size(kDownloads); ++i)
            {
                Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"Download", kDownloads[i][0]}));
                // The count is the total so far: the third command waits for 3 runs, not for 1
                // more.
                EXPECT_EQ(handler.WaitForRuns(i + 1).size(), i + 1);
            }
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"Help", "About Ostrel Feldana..."}));
            // The system menu's About item.
            ::SendMessage(dialog.m_hWnd, WM_SYSCOMMAND, 16, 0);
        },
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            // False leaves the prompt unhandled here; only the About dialog is answered.
            if (request.kind != EPromptKind::Dialog || request.templateId != IDD_ABOUT)
                return false;
            // Both ways to About add a title, so two equal entries are expected at the end.
            aboutTitles.push_back(WindowText(request.dialog));
            answer.result = IDOK;
            return true;
        });
    EXPECT_EQ(aboutTitles, (std::vector<std::string>{"About Ostrel Feldana", "About Ostrel Feldana"}));
    const auto runs = handler.WaitForRuns(3);
    // The shell's runs end in any order.
    std::set<std::string> opened, expected;
    // A run without exactly one argument goes in as an empty string, so it fails the comparison
    // below instead of being read out of range. That also catches a link split at the space in its
    // tag.
    for (const auto& run : runs)
        opened.insert(run.arguments.size() == 1 ? run.arguments[0] : "");
    for (const auto& download : kDownloads)
        expected.insert(std::string("https://example.org/") + download[1]);
    // The three links differ, so one opened twice would leave the set short and fail.
    EXPECT_EQ(opened, expected);
}
