#include "win32/Profile.h"
#include "win32/Registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
class SettingsBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/settings-batch-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mIni = mHome + "/batch.ini";
        HKEY key = Open();
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(SetText(key, "Old", "kept"), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    static HKEY Open()
    {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Batch", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    static LSTATUS SetText(HKEY key, const char* name, const std::string& text)
    {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    static std::string GetText(const char* name)
    {
        HKEY key = Open();
        char buffer[256] = {};
        DWORD size = sizeof(buffer);
        const LSTATUS status =
            RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
    }
    std::string FileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Ini(const char* key)
    {
        char buffer[256];
        GetPrivateProfileStringA("S", key, "<missing>", buffer, sizeof(buffer), mIni.c_str());
        return buffer;
    }
    static void WaitOk(pid_t child)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::string mHome;
    std::string mIni;
};
} // namespace

TEST_F(SettingsBatchTest, RegistryBatchSavesOnceAtItsEndWhileOthersWait)
{
    const std::string store = mHome + "/user.reg";
    const std::string before = FileText(store);
    // Another process and another thread both change the store while the batch runs: each must wait for
    // the batch, or the batch's one save would drop their change (or they would drop the batch's).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        char byte = 0;
        bool good = ::read(ready[0], &byte, 1) == 1;
        HKEY key = Open();
        good = good && SetText(key, "Other process", "written") == ERROR_SUCCESS;
        ::_exit(good ? 0 : 1);
    }
    std::thread other;
    {
        StRegistryBatch batch(HKEY_CURRENT_USER);
        HKEY key = Open();
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(SetText(key, std::to_string(i).c_str(), std::to_string(i * 7)), ERROR_SUCCESS);
        HKEY sub = nullptr;
        ASSERT_EQ(RegCreateKeyExA(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(sub);
        RegCloseKey(key);
        // The batch's thread reads its own changes; the file still holds what it held.
        EXPECT_EQ(GetText("7"), "49");
        EXPECT_EQ(FileText(store), before);
        ASSERT_EQ(::write(ready[1], "x", 1), 1);
        other = std::thread(
            []
            {
                HKEY key = Open();
                SetText(key, "Other thread", "written");
                RegCloseKey(key);
            });
        ::usleep(50000);
        EXPECT_EQ(FileText(store), before);
        EXPECT_EQ(batch.End(), ERROR_SUCCESS);
    }
    other.join();
    WaitOk(child);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(GetText("0"), "0");
    EXPECT_EQ(GetText("7"), "49");
    EXPECT_EQ(GetText("19"), "133");
    EXPECT_EQ(GetText("Old"), "kept");
    EXPECT_EQ(GetText("Other process"), "written");
    EXPECT_EQ(GetText("Other thread"), "written");
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Batch\\Sub", 0, KEY_READ, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
}

TEST_F(SettingsBatchTest, RegistryBatchOfAProcessKilledInsideLeavesTheStoreAsItWas)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        StRegistryBatch batch(HKEY_CURRENT_USER);
        HKEY key = Open();
        SetText(key, "Old", "changed");
        SetText(key, "New", "added");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(GetText("Old"), "kept");
    EXPECT_EQ(GetText("New"), "<missing>");
    // The lock died with the process.
    HKEY key = Open();
    EXPECT_EQ(SetText(key, "After", "done"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(GetText("After"), "done");
}

TEST_F(SettingsBatchTest, NestedRegistryBatchJoinsTheOuterOne)
{
    const std::string store = mHome + "/user.reg";
    const std::string before = FileText(store);
    {
        StRegistryBatch outer(HKEY_CURRENT_USER);
        {
            StRegistryBatch inner(HKEY_CURRENT_USER);
            HKEY key = Open();
            SetText(key, "Inner", "1");
            RegCloseKey(key);
        }
        EXPECT_EQ(FileText(store), before);
    }
    EXPECT_EQ(GetText("Inner"), "1");
}

TEST_F(SettingsBatchTest, IniBatchWritesTheFileOnceAtItsEnd)
{
    {
        std::ofstream out(mIni, std::ios::binary);
        out << "; notes\r\n[S]\r\nkeep=1\r\nchange=old\r\n[T]\r\nx=y\r\n";
    }
    const std::string before = FileText(mIni);
    {
        StProfileBatch batch(mIni.c_str());
        EXPECT_TRUE(WritePrivateProfileStringA("S", "change", "new", mIni.c_str()));
        for (int i = 0; i < 10; ++i)
            WritePrivateProfileStringA("S", std::to_string(i).c_str(), std::to_string(i * i).c_str(),
                                       mIni.c_str());
        EXPECT_TRUE(WritePrivateProfileStringA("T", nullptr, nullptr, mIni.c_str()));
        EXPECT_EQ(Ini("change"), "new");
        EXPECT_EQ(GetPrivateProfileIntA("S", "9", -1, mIni.c_str()), 81u);
        EXPECT_EQ(FileText(mIni), before);
        EXPECT_TRUE(batch.End());
    }
    EXPECT_EQ(FileText(mIni),
              "; notes\r\n[S]\r\nkeep=1\r\nchange=new\r\n0=0\r\n1=1\r\n2=4\r\n3=9\r\n4=16\r\n5=25\r\n"
              "6=36\r\n7=49\r\n8=64\r\n9=81\r\n");
    // A batch that changes nothing leaves the file alone, and one that changes it kept the others' lines.
    const auto written = fs::last_write_time(mIni);
    {
        StProfileBatch batch(mIni.c_str());
        WritePrivateProfileStringA("S", "keep", "1", mIni.c_str());
        WritePrivateProfileStringA("S", "absent", nullptr, mIni.c_str());
    }
    EXPECT_EQ(fs::last_write_time(mIni), written);
}

TEST_F(SettingsBatchTest, IniBatchOfAProcessKilledInsideLeavesTheFileAsItWas)
{
    WritePrivateProfileStringA("S", "a", "1", mIni.c_str());
    const pid_t child = ::fork();
    if (child == 0)
    {
        StProfileBatch batch(mIni.c_str());
        WritePrivateProfileStringA("S", "a", "2", mIni.c_str());
        WritePrivateProfileStringA("S", "b", "3", mIni.c_str());
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Ini("a"), "1");
    EXPECT_EQ(Ini("b"), "<missing>");
}
