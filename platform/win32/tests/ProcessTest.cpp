#include "win32/Process.h"

#include "win32/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
// The file's text once it is there (written whole, then renamed), or "" after five seconds.
std::string WaitForFile(const std::string& path)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ProcessTest, ArgumentsArriveAsGivenInTheFolderGiven)
{
    char pattern[] = "/tmp/win32-process-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    // The script writes its folder and each argument between brackets on one line.
    SProgramStart start;
    start.program = "/bin/sh";
    start.arguments = {
        "-c",  "{ pwd; printf '[%s]' \"$@\"; echo; } > part && mv part out", "sh", "a b", "\"q\"", "$(id)",
        "-x;y"};
    start.folder = folder;
    ASSERT_TRUE(StartProgram(start));
    std::string text = WaitForFile(folder + "/out");
    EXPECT_EQ(text, std::filesystem::canonical(folder).string() + "\n[a b][\"q\"][$(id)][-x;y]\n");

    // A program that is not there starts nothing.
    start.program = folder + "/missing";
    EXPECT_FALSE(StartProgram(start));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    start.program = "no-such-program-anywhere";
    start.searchPath = true;
    EXPECT_FALSE(StartProgram(start));
    std::filesystem::remove_all(folder);
}
