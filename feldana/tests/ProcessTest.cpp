// The program started as a user starts it, a process of its own on the X display: it shows the main
// dialog with the document it saved last, and a close through the window manager ends the process after
// the dialog has saved the document again.

#include "ProgramFixture.h"

#include "ui/testing/X11TestWindow.h"
#include "ui/testing/X11Windows.h"
#include "win32/UserFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
// The program's process, killed when a test leaves it running.
class CProgramProcess
{
public:
    explicit CProgramProcess(const std::string& home)
    {
        const std::string program = UUserFolders::GetProgramFolder() + "/feldana";
        // The sanitizer's leak report leaves out the caches of fontconfig and of the X platform's D-Bus
        // connection, which are not the program's to free.
        mSuppressions = home + "/leaks.supp";
        std::ofstream(mSuppressions) << "leak:libfontconfig.so\nleak:libdbus-1.so\n";
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string value = *entry;
            if (value.rfind("QT_QPA_PLATFORM=", 0) != 0 && value.rfind("LSAN_OPTIONS=", 0) != 0)
                environment.push_back(value);
        }
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("LSAN_OPTIONS=suppressions=" + mSuppressions);
        std::vector<char*> envp;
        for (std::string& value : environment)
            envp.push_back(value.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&mPid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            mPid = 0;
    }
    ~CProgramProcess()
    {
        if (mPid && !mEnded)
        {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }

    pid_t Pid() const { return mPid; }

    // The first shown window whose title begins so, within the time; 0 when none showed.
    unsigned long WaitForWindow(const std::string& titleStart, int seconds, std::string* title)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline && !Ended(0))
        {
            for (const SX11Window& window : X11WindowsOfProcess(mPid))
                if (window.title.rfind(titleStart, 0) == 0)
                {
                    *title = window.title;
                    return window.id;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // Whether the process ended within the time; its exit status then.
    bool Ended(int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        do
        {
            if (!mEnded && ::waitpid(mPid, &mStatus, WNOHANG) == mPid)
                mEnded = true;
            if (mEnded)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    int Status() const { return mStatus; }

private:
    std::string mSuppressions;
    pid_t mPid = 0;
    int mStatus = -1;
    bool mEnded = false;
};
} // namespace

TEST(FeldanaProcess, StartsWithTheSavedDocumentAndEndsWhenItsDialogCloses)
{
    if (!HaveX11Display())
        GTEST_SKIP() << "no X display";
    CProgramHome home(true);
    const std::string clip = Clip("avi-mjpeg-pcm.avi");
    // The document of a last run, saved by the program's own close.
    RunProgram(
        [&](CFeldanaDialog& dialog)
        {
            dialog.GetDocument().GetInputFile().SetFilePath(clip.c_str());
            Choose(dialog.m_hWnd, MenuCommand(dialog.m_hWnd, {"File", "Exit"}));
        });
    ASSERT_TRUE(std::filesystem::exists(home.SettingsFile()));

    CProgramProcess program(home.Folder());
    ASSERT_NE(program.Pid(), 0);
    std::string title;
    // The splash shows for two seconds first.
    const unsigned long dialog = program.WaitForWindow("Ostrel Feldana", 60, &title);
    ASSERT_NE(dialog, 0u) << "the main dialog never showed";
    EXPECT_NE(title.find(" - avi-mjpeg-pcm.avi"), std::string::npos) << title;
    // Loaded: what the close writes is the document the program holds.
    std::filesystem::remove(home.SettingsFile());

    ASSERT_TRUE(CloseX11Window(dialog));
    ASSERT_TRUE(program.Ended(30)) << "the program did not end with its dialog";
    ASSERT_TRUE(WIFEXITED(program.Status()));
    EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
    EXPECT_TRUE(X11WindowsOfProcess(program.Pid()).empty());
    // Closed, not cancelled: the document was saved again.
    EXPECT_TRUE(std::filesystem::exists(home.SettingsFile()));
}
