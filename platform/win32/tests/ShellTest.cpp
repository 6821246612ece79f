#include "win32/Shell.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace
{
intptr_t Open(const char* file, const char* directory = nullptr, const char* verb = "open")
{
    return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, verb, file, nullptr, directory, 1));
}
} // namespace

TEST(ShellTest, AnAddressReachesTheHandlerAsOneArgument)
{
    CFakeXdgOpen handler;
    const char* address = "https://example.com/a b?q=\"x\";rm -rf ~&y='$(id)'`id`";
    EXPECT_GT(Open(address), 32);
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{address});
}

TEST(ShellTest, PathsAreTakenFromTheFolderAndNeverReadAsOptions)
{
    CFakeXdgOpen handler;
    const std::string& folder = handler.Folder();
    std::ofstream(folder + "/my doc.txt") << "x";
    std::ofstream(folder + "/--help") << "x";

    EXPECT_GT(Open("my doc.txt", folder.c_str()), 32);
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"my doc.txt"});
    EXPECT_TRUE(std::filesystem::equivalent(runs[0].folder, folder));

    EXPECT_GT(Open("--help", folder.c_str()), 32);
    runs = handler.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].arguments, std::vector<std::string>{"./--help"});
}

TEST(ShellTest, RefusedRequestsStartNothing)
{
    CFakeXdgOpen handler;
    std::string document = handler.Folder() + "/doc.txt";
    std::ofstream(document) << "x";
    EXPECT_EQ(Open((handler.Folder() + "/missing.txt").c_str()), SE_ERR_FNF);
    EXPECT_EQ(Open(""), SE_ERR_FNF);
    EXPECT_EQ(Open(nullptr), SE_ERR_FNF);
    EXPECT_EQ(Open(document.c_str(), nullptr, "print"), SE_ERR_NOASSOC);
    // The last request is opened; it is the only one that ran.
    EXPECT_GT(Open(document.c_str(), nullptr, nullptr), 32);
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{document});
}

TEST(ShellTest, WithoutAHandlerOpeningFails)
{
    const char* path = std::getenv("PATH");
    std::string old = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_LE(Open("https://example.com/"), 32);
    setenv("PATH", old.c_str(), 1);
}
