#include "ProgramFixture.h"

#include "feldana/FeldanaApp.h"
#include "mediapanels/PreviewResource.h"

#include "MediaProbe.h"

#include "ui/afx/App.h"
#include "win32/UserFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

// fontconfig keeps caches it never frees; they are not ours to report. One definition per test program.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace
{
bool Same(const char* a, const char* b)
{
    std::string x = a, y = b;
    // The mnemonic marks are not part of what the user reads.
    std::erase(x, '&');
    std::erase(y, '&');
    return x == y;
}
} // namespace

CProgramHome::CProgramHome(bool registerModules)
{
    char folder[] = "/tmp/feldana-home-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    mFolder = folder;
    ::setenv("OSTREL_HOME", mFolder.c_str(), 1);
    // The per-user folder the program's start names, so settings a test stores before it are found.
    UUserFolders::SetApplicationName("Feldana");
    if (!registerModules)
        return;
    for (const char* module : {"sourcefilters", "effectfilters", "stillfilter", "timingfilters"})
        EXPECT_TRUE(RegisterModule(module)) << module;
}

CProgramHome::~CProgramHome()
{
    ::unsetenv("OSTREL_HOME");
    std::error_code error;
    std::filesystem::remove_all(mFolder, error);
}

std::string CProgramHome::SettingsFile() const
{
    return mFolder + "/Feldana/Feldana.ini";
}

std::string CProgramHome::OutputFolder() const
{
    std::string folder = mFolder + "/output";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

SProgramRun RunProgram(const std::function<void(CFeldanaDialog& dialog)>& drive, const PromptHandler& prompts)
{
    SProgramRun run;
    // Answers queued before the start stay queued.
    const size_t seen = GetPromptLog().size();
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind == EPromptKind::Dialog && request.templateId == 102 && !run.dialogShown)
            {
                run.dialogShown = true;
                auto* dialog = dynamic_cast<CFeldanaDialog*>(CWnd::FromHandlePermanent(request.dialog));
                EXPECT_NE(dialog, nullptr);
                if (dialog)
                    drive(*dialog);
                // Ended as a user ends it, unless the drive did.
                if (::IsWindow(request.dialog) && ::IsWindowVisible(request.dialog))
                    ::SendMessage(request.dialog, WM_CLOSE, 0, 0);
                answer.result = IDCANCEL;
                return true;
            }
            return prompts && prompts(request, answer);
        });
    {
        CFeldanaApp application;
        char name[] = "feldana_tests";
        char* argv[] = {name, nullptr};
        run.exitCode = AfxWinMain(1, argv);
    }
    run.prompts.assign(GetPromptLog().begin() + static_cast<std::ptrdiff_t>(seen), GetPromptLog().end());
    // Every queued answer was asked for.
    EXPECT_EQ(ClearPromptResponder(), 0u);
    return run;
}

UINT MenuCommand(HWND dialog, std::initializer_list<const char*> path)
{
    HMENU menu = ::GetMenu(dialog);
    const char* const* step = path.begin();
    while (menu && step != path.end())
    {
        const int count = ::GetMenuItemCount(menu);
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
        {
            char text[256] = {};
            ::GetMenuString(menu, i, text, sizeof(text), MF_BYPOSITION);
            if (Same(text, *step))
                found = i;
        }
        if (found < 0)
            return 0;
        if (++step == path.end())
            return ::GetMenuItemID(menu, found);
        menu = ::GetSubMenu(menu, found);
    }
    return 0;
}

void Choose(HWND dialog, UINT command)
{
    ASSERT_NE(command, 0u);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

bool PumpUntil(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        TestProcessEvents(5);
    return condition();
}

std::string CopyClip(const CProgramHome& home, const char* clip, const char* name)
{
    const std::string path = home.Folder() + "/" + name;
    std::error_code error;
    EXPECT_TRUE(std::filesystem::copy_file(Clip(clip), path,
                                           std::filesystem::copy_options::overwrite_existing, error))
        << error.message();
    return path;
}

std::string PreviewPicture(CFeldanaDialog& dialog, const CProgramHome& home, int* width, int* height)
{
    HWND window = ::GetDlgItem(dialog.GetPreview().m_hWnd, IDC_VIDEO_WINDOW);
    RECT client{};
    ::GetClientRect(window, &client);
    if (width)
        *width = client.right - client.left;
    if (height)
        *height = client.bottom - client.top;
    TestProcessEvents(50);
    const std::string png = home.Folder() + "/preview.png";
    EXPECT_TRUE(GrabWindowToPng(window, png.c_str()));
    std::string picture = FirstPictureBgr(png);
    std::filesystem::remove(png);
    return picture;
}

std::string Clip(const char* name)
{
    std::string path = TestMedia(name);
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing: run scripts/make-test-media";
    return path;
}
