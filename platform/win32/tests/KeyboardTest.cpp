#include "win32/Keyboard.h"

#include <gtest/gtest.h>

#include "ui/testing/XTestInput.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A private X server for the length of one check; the display number comes back through a pipe.
class StXvfb
{
public:
    StXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-ac", "-screen", "0",
                   "320x240x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and a line end, maybe in two writes; the pipe stays open for the
        // server's lifetime, since a closed pipe makes its second write fatal.
        mPipe = fds[0];
        std::string number;
        pollfd p{mPipe, POLLIN, 0};
        char c = 0;
        while (mPid > 0 && number.size() < 16 && poll(&p, 1, 20000) == 1 && read(mPipe, &c, 1) == 1 &&
               c != '\n')
            number += c;
        if (c == '\n' && !number.empty())
            mDisplay.append(":").append(std::to_string(std::atoi(number.c_str())));
    }
    ~StXvfb()
    {
        if (mPipe >= 0)
            close(mPipe);
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    int mPipe = -1;
    std::string mDisplay;
};

bool HaveXvfb()
{
    return system("command -v Xvfb > /dev/null 2>&1") == 0;
}

// Presses keys through XTest and reads them back through GetKeyState. Runs in a child process, so the
// keyboard's connection is made for this display.
int PressAndRead()
{
    // Servers started at the same moment by other tests can race for a display number: try again.
    std::unique_ptr<StXvfb> server;
    for (int attempt = 0; attempt < 5 && !server; ++attempt)
    {
        server = std::make_unique<StXvfb>();
        if (server->Display().empty())
            server.reset();
    }
    if (!server)
        return 10;
    setenv("DISPLAY", server->Display().c_str(), 1);
    CXTestInput input(server->Display());
    if (!input.IsOpen())
        return 13;
    auto press = [&](unsigned long sym, bool down) { input.Key(sym, down); };
    const unsigned long kShiftL = 0xFFE1, kCapsLock = 0xFFE5, kA = 'a';

    if (GetKeyState(VK_SHIFT) != 0 || GetKeyState('A') != 0)
        return 1;
    press(kShiftL, true);
    press(kA, true);
    const bool shiftDown = (GetKeyState(VK_SHIFT) & 0x8000) && (GetAsyncKeyState(VK_LSHIFT) & 0x8000);
    const bool rightUp = GetKeyState(VK_RSHIFT) == 0 && GetKeyState(VK_CONTROL) == 0;
    const bool aDown = (GetKeyState('A') & 0x8000) != 0;
    press(kA, false);
    press(kShiftL, false);
    if (!shiftDown || !rightUp || !aDown)
        return 2;
    if (GetKeyState(VK_SHIFT) != 0)
        return 3;
    // A lock key reports its toggle in the low bit, and the async form never does.
    press(kCapsLock, true);
    press(kCapsLock, false);
    if (GetKeyState(VK_CAPITAL) != 1 || GetAsyncKeyState(VK_CAPITAL) != 0)
        return 4;
    return 0;
}
} // namespace

TEST(Keyboard, WithoutADisplayEveryKeyIsUp)
{
    unsetenv("DISPLAY");
    for (int vk = 1; vk < 256; ++vk)
    {
        ASSERT_EQ(GetKeyState(vk), 0) << vk;
        ASSERT_EQ(GetAsyncKeyState(vk), 0) << vk;
    }
}

TEST(Keyboard, ReadsKeysFromTheDisplay)
{
    if (!HaveXvfb())
        GTEST_SKIP() << "Xvfb is not installed";
    // A fresh process: the keyboard's connection is made once, at the first query of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PressAndRead()), ::testing::ExitedWithCode(0), "");
}
