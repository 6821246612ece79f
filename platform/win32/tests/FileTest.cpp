#include "win32/File.h"
#include "win32/Error.h"
#include "win32/Thread.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
class FileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/w32files.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string Path(const std::string& name) const { return mFolder + "/" + name; }

    void WriteText(const std::string& name, const std::string& text)
    {
        HANDLE file = CreateFileA(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr));
        ASSERT_EQ(written, text.size());
        ASSERT_TRUE(CloseHandle(file));
    }

    std::string ReadText(const std::string& name)
    {
        HANDLE file = CreateFileA(Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "<missing>";
        std::string text(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, text.data(), DWORD(text.size()), &read, nullptr));
        EXPECT_EQ(read, text.size());
        CloseHandle(file);
        return text;
    }

    std::vector<std::string> Find(const std::string& pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName +
                            std::string((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "/" : ""));
        while (FindNextFileA(find, &data));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    std::string mFolder;
};
} // namespace

TEST_F(FileTest, DispositionsCreateOpenAndTruncateAsWindowsDoes)
{
    const std::string path = Path("a.bin");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    file = CreateFileA(Path("no/such/a.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    CloseHandle(file);

    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));

    // OPEN_ALWAYS keeps the bytes and says the file existed.
    file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    CloseHandle(file);

    // CREATE_ALWAYS empties it, and also says it existed.
    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    CloseHandle(file);

    // A folder opens only with backup semantics.
    EXPECT_EQ(CreateFileA(mFolder.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    file = CreateFileA(mFolder.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(FileTest, FilePointerMovesAndRefusesNegativeOrUnreportablePositions)
{
    WriteText("p.bin", "0123456789");
    HANDLE file = CreateFileA(Path("p.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    char bytes[4] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, bytes, 4, &read, nullptr));
    EXPECT_EQ(read, 3u); // a short read at the end succeeds
    EXPECT_STREQ(bytes, "789");
    ASSERT_TRUE(ReadFile(file, bytes, 4, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 8u);

    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 8u); // unchanged by the failure

    // Beyond 4 GiB the high part carries the rest.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    high = 0;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 16u);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    CloseHandle(file);
}

TEST_F(FileTest, OverlappedRecordsReadAndWriteAtTheirOffset)
{
    WriteText("o.bin", "..........");
    HANDLE file = CreateFileA(Path("o.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.Offset = 4;
    overlapped.hEvent = done;
    ASSERT_TRUE(WriteFile(file, "ab", 2, nullptr, &overlapped));
    EXPECT_EQ(overlapped.InternalHigh, 2u);
    EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);

    char bytes[3] = {};
    overlapped = OVERLAPPED{};
    overlapped.Offset = 3;
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, bytes, 2, &read, &overlapped));
    EXPECT_STREQ(bytes, ".a");
    overlapped.Offset = 10;
    EXPECT_FALSE(ReadFile(file, bytes, 2, &read, &overlapped));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
    // An overlapped file needs the record.
    EXPECT_FALSE(WriteFile(file, "x", 1, &read, nullptr));
    CloseHandle(done);
    CloseHandle(file);
    EXPECT_EQ(ReadText("o.bin"), "....ab....");
}

TEST_F(FileTest, AttributesTellFoldersFilesAndMissingPaths)
{
    WriteText("plain.txt", "x");
    WriteText(".hidden", "x");
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    chmod(Path("plain.txt").c_str(), 0444);

    EXPECT_EQ(GetFileAttributesA(Path("sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Path("plain.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesA(Path(".hidden").c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesA(Path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(Path("missing/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // A file used as a folder is a missing path, as on Windows.
    EXPECT_EQ(GetFileAttributesA(Path("plain.txt/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // Paths are case-sensitive.
    EXPECT_EQ(GetFileAttributesA(Path("PLAIN.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, FindListsMatchingEntriesInNameOrder)
{
    for (const char* name : {"b.dll", "a.dll", "c.txt", "X.DLL", "dll"})
        WriteText(name, "x");
    ASSERT_TRUE(CreateDirectoryA(Path("lib.dll").c_str(), nullptr));

    EXPECT_EQ(Find(Path("*.dll")), (std::vector<std::string>{"a.dll", "b.dll", "lib.dll/"}));
    EXPECT_EQ(Find(Path("*.*")),
              (std::vector<std::string>{"./", "../", "X.DLL", "a.dll", "b.dll", "c.txt", "dll", "lib.dll/"}));
    EXPECT_EQ(Find(Path("?.dll")), (std::vector<std::string>{"a.dll", "b.dll"}));
    EXPECT_EQ(Find(Path("c.txt")), (std::vector<std::string>{"c.txt"}));

    WIN32_FIND_DATA data;
    EXPECT_EQ(FindFirstFileA(Path("*.avi").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA(Path("none/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    HANDLE find = FindFirstFileA(Path("c.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
}

TEST_F(FileTest, DeleteMoveAndCreateDirectoryKeepWindowsRules)
{
    WriteText("one", "1");
    WriteText("two", "2");
    EXPECT_FALSE(MoveFileA(Path("one").c_str(), Path("two").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadText("two"), "2");
    EXPECT_TRUE(MoveFileA(Path("one").c_str(), Path("three").c_str()));
    EXPECT_EQ(ReadText("three"), "1");
    EXPECT_EQ(ReadText("one"), "<missing>");

    EXPECT_TRUE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA(Path("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(DeleteFileA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    EXPECT_TRUE(DeleteFileA(Path("three").c_str()));
    EXPECT_FALSE(DeleteFileA(Path("three").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, PathsLongerThan260Work)
{
    std::string folder = mFolder;
    for (int i = 0; i < 6; ++i)
    {
        folder += "/" + std::string(60, char('a' + i));
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    }
    const std::string path = folder + "/file.txt";
    ASSERT_GT(path.size(), 360u);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Find(folder + "/*.txt"), (std::vector<std::string>{"file.txt"}));
}

TEST_F(FileTest, HandlesCloseOnceAndUnknownHandlesAreRefused)
{
    WriteText("h", "x");
    HANDLE file = CreateFileA(Path("h").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    char byte;
    DWORD read;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(&byte)));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

namespace
{
struct SCompletion
{
    OVERLAPPED overlapped{}; // first, so the routine finds the record's owner
    int calls = 0;
    DWORD error = 99, bytes = 0;
};

void WINAPI RecordCompletion(DWORD error, DWORD bytes, LPOVERLAPPED overlapped)
{
    auto* completion = reinterpret_cast<SCompletion*>(overlapped);
    ++completion->calls;
    completion->error = error;
    completion->bytes = bytes;
}
} // namespace

TEST_F(FileTest, WriteFileExCompletesAtTheWritersNextAlertableWait)
{
    WriteText("append.bin", std::string(1000, 'a'));
    HANDLE file = CreateFileA(Path("append.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SCompletion completion;
    completion.overlapped.Offset = GetFileSize(file, nullptr);
    ASSERT_TRUE(WriteFileEx(file, "tail", 4, &completion.overlapped, RecordCompletion));
    Sleep(1);
    EXPECT_EQ(completion.calls, 0); // not alertable
    HANDLE other = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return SleepEx(0, TRUE); }, nullptr, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_EQ(completion.calls, 0); // another thread's wait runs none of ours

    EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.error, DWORD(ERROR_SUCCESS));
    EXPECT_EQ(completion.bytes, 4u);
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
    EXPECT_EQ(completion.calls, 1);
    CloseHandle(file);
    EXPECT_EQ(ReadText("append.bin"), std::string(1000, 'a') + "tail");
}

TEST_F(FileTest, MoveCopiesAFileAcrossFileSystemsButNotAFolder)
{
    struct stat here, shm;
    if (stat(mFolder.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    char pattern[] = "/dev/shm/w32move.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string other = pattern;

    WriteText("far.bin", std::string(200000, 'z'));
    chmod(Path("far.bin").c_str(), 0640);
    EXPECT_TRUE(MoveFileA(Path("far.bin").c_str(), (other + "/far.bin").c_str()));
    EXPECT_EQ(GetFileAttributesA(Path("far.bin").c_str()), INVALID_FILE_ATTRIBUTES);
    struct stat moved;
    ASSERT_EQ(stat((other + "/far.bin").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_size, 200000);
    EXPECT_EQ(moved.st_mode & 0777, 0640u);

    WriteText("near.bin", "n");
    EXPECT_FALSE(MoveFileA(Path("near.bin").c_str(), (other + "/far.bin").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadText("near.bin"), "n");

    ASSERT_TRUE(CreateDirectoryA(Path("folder").c_str(), nullptr));
    EXPECT_FALSE(MoveFileA(Path("folder").c_str(), (other + "/folder").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SAME_DEVICE));
    std::filesystem::remove_all(other);
}
