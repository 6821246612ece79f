#include "win32/Profile.h"
#include "win32/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/profile-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mFolder = pattern;
        mHome = mFolder + "/home";
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mFile = mFolder + "/test.ini";
        UUserFolders::SetApplicationName(nullptr);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mFolder, error);
        ::unsetenv("OSTREL_HOME");
        UUserFolders::SetApplicationName(nullptr);
    }

    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::string Get(const char* section, const char* key, const char* fallback = "<default>") const
    {
        char buffer[1024];
        const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, 1023, mFile.c_str());
        EXPECT_EQ(length, std::string(buffer).size());
        return buffer;
    }

    // A listing as its names.
    std::vector<std::string> List(const char* section, DWORD size, DWORD* length = nullptr) const
    {
        std::vector<char> buffer(size + 1, '#');
        const DWORD result =
            GetPrivateProfileStringA(section, nullptr, "unused", buffer.data(), size, mFile.c_str());
        if (length != nullptr)
            *length = result;
        std::vector<std::string> names;
        for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1)
            names.push_back(p);
        EXPECT_EQ(buffer[size], '#'); // nothing beyond the buffer
        return names;
    }

    std::string mFolder;
    std::string mHome;
    std::string mFile;
};
} // namespace

TEST_F(ProfileTest, WrittenValuesReadBackWithWindowsRules)
{
    EXPECT_EQ(Get("Settings", "0"), "<default>"); // no file yet
    EXPECT_EQ(Get("Settings", "0", nullptr), "");
    EXPECT_EQ(Get("Settings", "0", "spaces  "), "spaces"); // the default loses its trailing blanks

    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "0", "first", mFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("settings", "Has Data", "1", mFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Link", "Product", "http://example.invalid/p?a=b", mFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("SETTINGS", "0", "second", mFile.c_str()));
    EXPECT_EQ(Text(mFile),
              "[Settings]\n0=second\nHas Data=1\n[Link]\nProduct=http://example.invalid/p?a=b\n");

    EXPECT_EQ(Get("sEtTiNgS", "has data"), "1");
    EXPECT_EQ(Get("Link", "Product"), "http://example.invalid/p?a=b");
    EXPECT_EQ(Get("Settings", "Missing"), "<default>");
    EXPECT_EQ(Get("Missing", "0"), "<default>");
    EXPECT_EQ(GetPrivateProfileIntA("Settings", "Has Data", 7, mFile.c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileIntA("Settings", "Missing", 7, mFile.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Settings", "Missing", -2, mFile.c_str()), 0xFFFFFFFEu);
}

TEST_F(ProfileTest, ReadsHandWrittenFiles)
{
    Put(mFile, "; comment\r\n"
               "loose=before any section\r\n"
               "[ Skin ]\r\n"
               "  Left =  12  \r\n"
               ";Top=99\r\n"
               "Top=\"  quoted  \"\r\n"
               "Width='single'\r\n"
               "Height=\"unbalanced\r\n"
               "Left=second of two\r\n"
               "no equals sign\r\n"
               "Empty=\r\n"
               "[skin]\r\n"
               "Extra=in a later section of the same name\r\n");
    EXPECT_EQ(Get("Skin", "Left"), "12");
    EXPECT_EQ(Get("Skin", "Top"), "  quoted  ");
    EXPECT_EQ(Get("Skin", "Width"), "single");
    EXPECT_EQ(Get("Skin", "Height"), "\"unbalanced");
    EXPECT_EQ(Get("Skin", "Empty"), "");
    EXPECT_EQ(Get("Skin", "Extra"), "<default>");
    EXPECT_EQ(Get("Skin", "loose"), "<default>");
    EXPECT_EQ(Get("Skin", "no equals sign"), "<default>");

    // A write changes its one line and keeps the rest, line ends included.
    ASSERT_TRUE(WritePrivateProfileStringA("skin", "LEFT", "13", mFile.c_str()));
    const std::string text = Text(mFile);
    EXPECT_NE(text.find("\r\nLeft=13\r\n;Top=99\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Left=second of two\r\n"), std::string::npos);
    EXPECT_EQ(text.rfind("; comment\r\n", 0), 0u);
}

TEST_F(ProfileTest, IntegersReadAsThirtyTwoBitPatterns)
{
    struct SCase
    {
        const char* text;
        UINT value;
    };
    for (const SCase& c : {SCase{"42", 42}, SCase{"-1", 0xFFFFFFFFu}, SCase{"-294967296", 4000000000u},
                           SCase{"4294967295", 0xFFFFFFFFu}, SCase{"0x1F", 31}, SCase{"55zz", 55},
                           SCase{"zz", 0}, SCase{"", 0}})
    {
        ASSERT_TRUE(WritePrivateProfileStringA("Numbers", "n", c.text, mFile.c_str()));
        EXPECT_EQ(GetPrivateProfileIntA("Numbers", "N", 99, mFile.c_str()), c.value) << c.text;
    }
}

TEST_F(ProfileTest, BufferLimits)
{
    const std::string longText(1500, 'a');
    ASSERT_TRUE(WritePrivateProfileStringA("S", "long", longText.c_str(), mFile.c_str()));
    // The settings code's 1024-byte buffer with a limit of 1023 keeps 1022 characters.
    EXPECT_EQ(Get("S", "long"), longText.substr(0, 1022));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileStringA("S", "long", "", buffer, 1, mFile.c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x');
    buffer[0] = 'x';
    EXPECT_EQ(GetPrivateProfileStringA("S", "long", "", buffer, 0, mFile.c_str()), 0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetPrivateProfileStringA("S", "missing", "defaults are cut too", buffer, 4, mFile.c_str()), 3u);
    EXPECT_STREQ(buffer, "def");
}

TEST_F(ProfileTest, ListsSectionsAndKeys)
{
    for (const char* section : {"One", "Two"})
        for (const char* key : {"alpha", "beta"})
            ASSERT_TRUE(WritePrivateProfileStringA(section, key, "v", mFile.c_str()));
    DWORD length = 0;
    EXPECT_EQ(List(nullptr, 100, &length), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(length, 8u); // "One\0Two\0"
    EXPECT_EQ(List("two", 100, &length), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(length, 11u);
    // Too small: the last name is cut and followed by two NULs; the result is size - 2.
    EXPECT_EQ(List("two", 9, &length), (std::vector<std::string>{"alpha", "b"}));
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(List("Three", 100, &length).empty());
    EXPECT_EQ(length, 0u);
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection)
{
    Put(mFile, "[A]\nx=1\n; about y\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileStringA("a", "X", nullptr, mFile.c_str()));
    EXPECT_EQ(Text(mFile), "[A]\n; about y\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "new", "4", mFile.c_str()));
    EXPECT_EQ(Text(mFile), "[A]\n; about y\ny=2\nnew=4\n\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, mFile.c_str()));
    EXPECT_EQ(Text(mFile), "[B]\nz=3\n");
    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, mFile.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("B", "none", nullptr, mFile.c_str()));
    EXPECT_EQ(Text(mFile), "[B]\nz=3\n");
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", mFile.c_str()));
    // A folder that does not exist is not made for a file outside the program's folder.
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", (mFolder + "/none/x.ini").c_str()));
}

TEST_F(ProfileTest, WritesReplaceTheFileWholeAndKeepItsPermissions)
{
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "1", mFile.c_str()));
    ASSERT_EQ(::chmod(mFile.c_str(), 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat(mFile.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", mFile.c_str()));
    struct stat after;
    ASSERT_EQ(::stat(mFile.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed into place, not rewritten in place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"test.ini"})); // no temporary left behind
    // A link is written through, not replaced.
    const std::string link = mFolder + "/link.ini";
    fs::create_symlink(mFile, link);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "3", link.c_str()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get("S", "k"), "3");
}

TEST_F(ProfileTest, FilesUnderTheProgramFolderAreRedirectedToTheUser)
{
    const std::string programFolder = UUserFolders::GetProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    const std::string name = "profile-test-" + std::to_string(::getpid()) + ".ini";
    const std::string shipped = programFolder + "/" + name;
    const std::string userCopy = mHome + "/Feldana/" + name;
    UUserFolders::SetApplicationName("Feldana");

    // A write before anything ships: only the per-user file is made.
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "0", "5", shipped.c_str()));
    EXPECT_FALSE(fs::exists(shipped));
    EXPECT_EQ(Text(userCopy), "[Settings]\n0=5\n");
    char buffer[64];
    GetPrivateProfileStringA("Settings", "0", "", buffer, sizeof(buffer), shipped.c_str());
    EXPECT_STREQ(buffer, "5");
    fs::remove(userCopy);

    // With a shipped file: reads take it until the user has a copy; the first write starts from it.
    Put(shipped, "[Link]\nProduct=shipped\nOther=kept\n");
    struct SRemove
    {
        std::string path;
        ~SRemove() { fs::remove(path); }
    } removeShipped{shipped};
    GetPrivateProfileStringA("Link", "Product", "", buffer, sizeof(buffer), shipped.c_str());
    EXPECT_STREQ(buffer, "shipped");
    ASSERT_TRUE(WritePrivateProfileStringA("Link", "Product", "mine", shipped.c_str()));
    EXPECT_EQ(Text(shipped), "[Link]\nProduct=shipped\nOther=kept\n");
    EXPECT_EQ(Text(userCopy), "[Link]\nProduct=mine\nOther=kept\n");
    GetPrivateProfileStringA("Link", "Product", "", buffer, sizeof(buffer), shipped.c_str());
    EXPECT_STREQ(buffer, "mine");
    // The same file named through a roundabout path is redirected too.
    const std::string roundabout =
        programFolder + "/../" + fs::path(programFolder).filename().string() + "/" + name;
    EXPECT_EQ(UUserFolders::GetRedirectPath(roundabout.c_str()), userCopy);
    EXPECT_EQ(UUserFolders::GetRedirectPath(mFile.c_str()), "");
}

TEST(UserFoldersTest, FolderAndApplicationName)
{
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::setenv("OSTREL_HOME", "/tmp/some home/", 1);
    EXPECT_EQ(UUserFolders::GetUserFolder(), "/tmp/some home");
    ::unsetenv("OSTREL_HOME");
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(UUserFolders::GetUserFolder(), "/tmp/xdg/Ostrel");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UUserFolders::GetUserFolder(), "/home/someone/.config/Ostrel");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);

    EXPECT_EQ(UUserFolders::GetApplicationName(), "Software");
    UUserFolders::SetApplicationName("Feldana");
    EXPECT_EQ(UUserFolders::GetApplicationName(), "Feldana");
    for (const char* bad : {"..", "a/b", ""})
    {
        UUserFolders::SetApplicationName("Feldana");
        UUserFolders::SetApplicationName(bad);
        EXPECT_EQ(UUserFolders::GetApplicationName(), "Software") << bad;
    }
}
