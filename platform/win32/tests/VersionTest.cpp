#include "win32/Version.h"
#include "win32/Error.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct SVersion
{
    DWORD ms = 0, ls = 0;
    bool ok = false;
    DWORD error = 0;
};

SVersion ReadVersion(const std::string& path)
{
    SVersion version;
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    version.error = GetLastError();
    if (size == 0)
        return version;
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data()))
        return version;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length))
        return version;
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    version.ms = info->dwFileVersionMS;
    version.ls = info->dwFileVersionLS;
    version.ok = true;
    return version;
}

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class VersionFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/w32version.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string Write(const std::string& name, const std::vector<char>& bytes)
    {
        const std::string path = mFolder + "/" + name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    std::string mFolder;
};

const std::string kModuleFile = std::string(GetProgramLibraryFolder()) + "/libw32testmodule.so";
} // namespace

TEST(Version, TheRunningProgramCarriesTheProjectVersion)
{
    char program[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof(program)), 0u);
    const SVersion version = ReadVersion(program);
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.ms, DWORD(FELDANA_TEST_VERSION_MAJOR << 16 | FELDANA_TEST_VERSION_MINOR));
    EXPECT_EQ(version.ls, DWORD(FELDANA_TEST_VERSION_PATCH << 16 | FELDANA_TEST_VERSION_TWEAK));
}

TEST(Version, ALibraryRecordIsReadWithoutLoadingIt)
{
    const SVersion version = ReadVersion(kModuleFile);
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.ms, 0x00010002u);
    EXPECT_EQ(version.ls, 0x00030004u);
    EXPECT_EQ(GetModuleHandleA(kModuleFile.c_str()), nullptr);
}

TEST_F(VersionFiles, FilesWithoutAReadableRecordGiveNoVersion)
{
    const std::vector<char> module = Bytes(kModuleFile);
    ASSERT_GT(module.size(), 1000u);

    EXPECT_FALSE(ReadVersion(mFolder + "/missing.so").ok);
    EXPECT_EQ(ReadVersion(mFolder + "/missing.so").error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ReadVersion(Write("text.dll", {'h', 'e', 'l', 'l', 'o'})).error, DWORD(ERROR_BAD_FORMAT));
    EXPECT_EQ(ReadVersion(mFolder).error, DWORD(ERROR_BAD_FORMAT));

    // The record's section renamed: a well-formed library without a record.
    std::vector<char> renamed = module;
    const std::string name = ".ostrel_version";
    auto at = std::search(renamed.begin(), renamed.end(), name.begin(), name.end());
    ASSERT_NE(at, renamed.end());
    at[1] = 'X';
    EXPECT_EQ(ReadVersion(Write("renamed.so", renamed)).error, DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));

    // Every cut of the file is refused or read correctly, never read out of bounds.
    for (size_t length = 0; length < module.size(); length += 61)
    {
        const SVersion cut =
            ReadVersion(Write("cut.so", std::vector<char>(module.begin(), module.begin() + length)));
        EXPECT_TRUE(!cut.ok || cut.ms == 0x00010002u) << length;
    }
    // A section table pointing past the end of the file.
    std::vector<char> broken = module;
    broken[0x28 + 7] = 0x7F;
    EXPECT_EQ(ReadVersion(Write("broken.so", broken)).error, DWORD(ERROR_BAD_FORMAT));
}

TEST(Version, ACutBlockHasNoRoot)
{
    const DWORD size = GetFileVersionInfoSizeA(kModuleFile.c_str(), nullptr);
    ASSERT_GT(size, 20u);
    std::vector<BYTE> block(size, 0);
    ASSERT_TRUE(GetFileVersionInfoA(kModuleFile.c_str(), 0, 20, block.data()));
    LPVOID info = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\", &info, &length));
    ASSERT_TRUE(GetFileVersionInfoA(kModuleFile.c_str(), 0, size, block.data()));
    EXPECT_TRUE(VerQueryValueA(block.data(), "\\", &info, &length));
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\ProductName", &info, &length));
}
