#include "win32/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Each test gets a registry of its own in a fresh OSTREL_HOME.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/registry-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    std::string FileText(const std::string& name) const
    {
        std::ifstream in(mHome + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mHome))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::string mHome;
};

HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                              &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

LSTATUS SetText(HKEY key, const char* name, const std::string& text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

LSTATUS SetNumber(HKEY key, const char* name, DWORD number)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
}

// Size query, then data, as the settings code reads.
bool Read(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.assign(size, 0xcc);
    return RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS &&
           size == data.size();
}

std::string ReadText(HKEY key, const char* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!Read(key, name, type, data) || type != REG_SZ || data.empty() || data.back() != 0)
        return "<missing>";
    return std::string(data.begin(), data.end() - 1);
}

// Runs a function in a child process; true when it returned true.
template <typename TWork>
bool InChild(TWork work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST_F(RegistryTest, NewStoreHoldsTheKeysWindowsStartsWith)
{
    for (auto [root, name] :
         {std::pair{HKEY_CURRENT_USER, "software"}, std::pair{HKEY_LOCAL_MACHINE, "SOFTWARE"},
          std::pair{HKEY_CLASSES_ROOT, "clsid"}})
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(root, name, 0, KEY_READ, &key), ERROR_SUCCESS) << name;
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ostrel", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Reading makes no file.
    EXPECT_TRUE(fs::is_empty(mHome));
}

TEST_F(RegistryTest, RootsAreKeptInTheirOwnFiles)
{
    HKEY user = Create(HKEY_CURRENT_USER, "Software\\Ostrel\\Feldana\\Open");
    ASSERT_EQ(SetText(user, "File Type", "2"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(mHome + "/user.reg"));
    EXPECT_FALSE(fs::exists(mHome + "/machine.reg"));
    HKEY classes = Create(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32");
    ASSERT_EQ(SetText(classes, "", "/opt/lib/libx.so"), ERROR_SUCCESS);
    HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Ostrel");
    ASSERT_EQ(SetNumber(machine, "Level", 3), ERROR_SUCCESS);
    const std::string machineText = FileText("machine.reg");
    EXPECT_NE(machineText.find("InprocServer32"), std::string::npos);
    EXPECT_NE(machineText.find("\"Level\" dword 0x00000003"), std::string::npos);
    EXPECT_EQ(FileText("user.reg").find("Level"), std::string::npos);
    // HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are separate trees in the one file.
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "CLSID", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    for (HKEY key : {user, classes, machine})
        RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesFollowWindowsRules)
{
    DWORD disposition = 0;
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Ostrel\\Feldana\\Crash Guard", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(Create(HKEY_CURRENT_USER, "SOFTWARE\\ostrel\\FELDANA\\crash guard", &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    ASSERT_EQ(SetNumber(key, "Running", 0xFFFFFFFF), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "Text", "abc"), ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 0xff};
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);

    // Names without regard to case; the size query, then the data; any type read as bytes.
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(Read(key, "RUNNING", type, data));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (std::vector<BYTE>{0xff, 0xff, 0xff, 0xff}));
    ASSERT_TRUE(Read(key, "text", type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, (std::vector<BYTE>{'a', 'b', 'c', 0}));
    ASSERT_TRUE(Read(key, "Blob", type, data));
    EXPECT_EQ(data, (std::vector<BYTE>{0, 1, 0xff}));

    // A buffer too small: ERROR_MORE_DATA and the size needed.
    BYTE small[2];
    DWORD size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "None", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // Replacing keeps the value's place and the name it was made with.
    ASSERT_EQ(SetText(key, "TEXT", "longer text"), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(key, "Text"), "longer text");
    std::vector<std::string> names;
    char name[64];
    for (DWORD index = 0;; ++index)
    {
        DWORD nameSize = sizeof(name);
        const LSTATUS status = RegEnumValueA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(nameSize, std::string(name).size());
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Running", "Text", "Blob"}));

    EXPECT_EQ(RegDeleteValueA(key, "running"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Running"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Running", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, KeysEnumerateInNameOrderAndDeleteOnlyWhenEmpty)
{
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Test");
    for (const char* child : {"beta", "Alpha", "gamma\\deep"})
        RegCloseKey(Create(parent, child));

    std::vector<std::string> names;
    char name[8];
    for (DWORD index = 0;; ++index)
    {
        DWORD nameSize = sizeof(name);
        const LSTATUS status =
            RegEnumKeyExA(parent, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    DWORD tiny = 5; // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    HKEY deep = nullptr;
    ASSERT_EQ(RegOpenKeyExA(parent, "Gamma\\Deep", 0, KEY_ALL_ACCESS, &deep), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "gamma"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(parent, "gamma\\deep"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "gamma\\deep"), ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key.
    EXPECT_EQ(SetText(deep, "x", "y"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(deep), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(parent, "gamma"), ERROR_SUCCESS);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, HandlesAllowOnlyTheAccessAskedFor)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Test"));
    HKEY reading = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &reading), ERROR_SUCCESS);
    EXPECT_EQ(SetText(reading, "x", "y"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExA(reading, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    HKEY writing = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_SET_VALUE, &writing), ERROR_SUCCESS);
    EXPECT_EQ(SetText(writing, "x", "y"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(writing, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueExA(reading, "x", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(reading);
    RegCloseKey(writing);
    int notAKey = 0;
    EXPECT_EQ(RegQueryValueExA(reinterpret_cast<HKEY>(&notAKey), "x", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AnotherProcessReadsEveryValueAsWritten)
{
    // Names and data that the text form must carry exactly.
    const std::string awkward =
        std::string("quote \" back \\ line\nreturn\rtab\t del\x7f utf-8 \xc3\xa9 nul") +
        std::string(1, '\0') + "after";
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Odd \"Key\" \xc3\xa9");
    ASSERT_EQ(SetText(key, "", "default value"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "awkward \"name\"\\", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(awkward.data()),
                             static_cast<DWORD>(awkward.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    const BYTE multi[] = {'a', 0, 'b', 0, 0};
    ASSERT_EQ(RegSetValueExA(key, "multi", 0, REG_MULTI_SZ, multi, sizeof(multi)), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, "number", 0x80000001), ERROR_SUCCESS);
    RegCloseKey(key);

    EXPECT_TRUE(InChild(
        [&]
        {
            HKEY other = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "software\\odd \"key\" \xc3\xa9", 0, KEY_READ, &other) !=
                ERROR_SUCCESS)
                return false;
            DWORD type = 0;
            std::vector<BYTE> data;
            bool good = ReadText(other, nullptr) == "default value";
            good = good && Read(other, "Awkward \"Name\"\\", type, data) && type == REG_SZ &&
                   std::string(data.begin(), data.end()) == awkward;
            good =
                good && Read(other, "unterminated", type, data) && data == std::vector<BYTE>{'a', 'b', 'c'};
            good = good && Read(other, "empty", type, data) && type == REG_BINARY && data.empty();
            good = good && Read(other, "multi", type, data) && type == REG_MULTI_SZ &&
                   data == std::vector<BYTE>(multi, multi + sizeof(multi));
            good = good && Read(other, "number", type, data) && type == REG_DWORD &&
                   data == std::vector<BYTE>{1, 0, 0, 0x80};
            // And a value it writes is seen by the first process.
            good = good && RegCloseKey(other) == ERROR_SUCCESS;
            HKEY writer = Create(HKEY_CURRENT_USER, "Software\\Odd \"Key\" \xc3\xa9");
            good = good && SetText(writer, "from child", "hello") == ERROR_SUCCESS;
            RegCloseKey(writer);
            return good;
        }));
    key = Create(HKEY_CURRENT_USER, "Software\\Odd \"Key\" \xc3\xa9");
    EXPECT_EQ(ReadText(key, "From Child"), "hello");
    RegCloseKey(key);
}

TEST_F(RegistryTest, StoreThatCannotBeParsedIsSetAsideAndNeverOverwritten)
{
    for (const std::string& broken :
         {std::string("not a registry\n"),
          std::string("OSTREL-REGISTRY 1\nkey \"HKEY_CURRENT_USER\" \"Software\"\n"
                      "value \"x\" sz \"unterminated\n")})
    {
        {
            std::ofstream out(mHome + "/user.reg", std::ios::binary);
            out << broken;
        }
        // Reading finds a fresh store, so "Software" is there.
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        ASSERT_EQ(SetText(key, "after", "ok"), ERROR_SUCCESS);
        EXPECT_EQ(ReadText(key, "after"), "ok");
        RegCloseKey(key);
    }
    std::vector<std::string> aside = FilesStartingWith("user.reg.broken-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> texts = {FileText(aside[0]), FileText(aside[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0],
              "OSTREL-REGISTRY 1\nkey \"HKEY_CURRENT_USER\" \"Software\"\nvalue \"x\" sz \"unterminated\n");
    EXPECT_EQ(texts[1], "not a registry\n");
    // A store from the wrong file (a machine root in user.reg) is not taken either.
    {
        std::ofstream out(mHome + "/user.reg", std::ios::binary);
        out << "OSTREL-REGISTRY 1\nkey \"HKEY_LOCAL_MACHINE\" \"Software\"\n";
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(key, "after"), "<missing>");
    RegCloseKey(key);
    EXPECT_EQ(FilesStartingWith("user.reg.broken-").size(), 3u);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Shared"));
    const int kValues = 40;
    std::vector<pid_t> children;
    for (char writer : {'a', 'b'})
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            HKEY key = nullptr;
            bool good = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &key) ==
                        ERROR_SUCCESS;
            for (int i = 0; good && i < kValues; ++i)
            {
                const std::string name = std::string(1, writer) + std::to_string(i);
                good = SetText(key, name.c_str(), name + " value") == ERROR_SUCCESS;
            }
            ::_exit(good ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (char writer : {'a', 'b'})
        for (int i = 0; i < kValues; ++i)
        {
            const std::string name = std::string(1, writer) + std::to_string(i);
            EXPECT_EQ(ReadText(key, name.c_str()), name + " value");
        }
    RegCloseKey(key);
}

TEST_F(RegistryTest, ProcessKilledWhileSavingLeavesEitherState)
{
    // Large values make each save long enough to be caught in the middle.
    const std::string first(300000, 'x');
    const std::string second(300000, 'y');
    {
        HKEY key = Create(HKEY_CURRENT_USER, "Software\\Saves");
        ASSERT_EQ(SetText(key, "Big", first), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            HKEY key = nullptr;
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Saves", 0, KEY_ALL_ACCESS, &key);
            for (int i = 0;; ++i)
                SetText(key, "Big", i % 2 ? first : second);
        }
        ::usleep(2000 + random() % 30000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Saves", 0, KEY_READ, &key), ERROR_SUCCESS);
        const std::string text = ReadText(key, "Big");
        EXPECT_TRUE(text == first || text == second) << "round " << round << ": " << text.substr(0, 20);
        RegCloseKey(key);
        ASSERT_TRUE(FilesStartingWith("user.reg.broken-").empty());
    }
    // The next writer still works after a writer died holding the lock.
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Saves");
    EXPECT_EQ(SetText(key, "Small", "done"), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(key, "Small"), "done");
    RegCloseKey(key);
}
