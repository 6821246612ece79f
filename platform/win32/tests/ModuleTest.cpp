#include "win32/Module.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
typedef int (*TAnswer)();

const std::string kModuleFile = std::string(GetProgramLibraryFolder()) + "/libw32testmodule.so";
} // namespace

TEST(Module, DllNameOpensTheLibraryInTheProgramsLibraryFolder)
{
    ASSERT_TRUE(std::filesystem::exists(kModuleFile)) << kModuleFile;
    HMODULE module = LoadLibraryA("w32testmodule.dll");
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<TAnswer>(GetProcAddress(module, "W32TestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

    char file[4096];
    EXPECT_EQ(GetModuleFileNameA(module, file, sizeof(file)), kModuleFile.size());
    EXPECT_EQ(std::filesystem::canonical(file), std::filesystem::canonical(kModuleFile));

    // The same module by name and by an address inside it, neither adding a reference.
    EXPECT_EQ(GetModuleHandleA("w32testmodule.dll"), module);
    HMODULE fromAddress = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                       GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(answer), &fromAddress));
    EXPECT_EQ(fromAddress, module);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("w32testmodule.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST(Module, BareNameNeverSearchesTheCurrentFolder)
{
    char pattern[] = "/tmp/w32modules.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::filesystem::copy_file(kModuleFile, folder + "/libw32cwdonly.so");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    EXPECT_EQ(LoadLibraryA("w32cwdonly.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("libw32cwdonly.so"), nullptr);
    // Named as a path, the same file loads, and keeps its full file name.
    HMODULE module = LoadLibraryA("./libw32cwdonly.so");
    EXPECT_NE(module, nullptr);
    char file[4096] = {};
    GetModuleFileNameA(module, file, sizeof(file));
    EXPECT_EQ(std::filesystem::path(file), std::filesystem::absolute("libw32cwdonly.so"));
    FreeLibrary(module);

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

TEST(Module, NullModuleIsTheProgramAndLongNamesAreCutToTheBuffer)
{
    char file[4096];
    const DWORD length = GetModuleFileNameA(nullptr, file, sizeof(file));
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::filesystem::path(file), std::filesystem::read_symlink("/proc/self/exe"));
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), file, sizeof(file)), length);

    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), 5u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), std::string(file, 4));

    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(file), small, sizeof(small)), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}
