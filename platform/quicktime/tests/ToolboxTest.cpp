#include "quicktime/ClientTesting.h"
#include "quicktime/Entries.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(ToolboxTest, HandlesGrowShrinkAndKeepTheirBytes)
{
    ASSERT_EQ(InitializeQTML(0), noErr);
    Handle h = NewHandleClear(16);
    ASSERT_TRUE(h);
    EXPECT_EQ(GetHandleSize(h), 16);
    EXPECT_EQ(memcmp(*h, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    memcpy(*h, "0123456789abcdef", 16);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 1 << 20);
    EXPECT_EQ(memcmp(*h, "0123456789abcdef", 16), 0);
    SetHandleSize(h, 4);
    EXPECT_EQ(memcmp(*h, "0123", 4), 0);
    SetHandleSize(h, -1);
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(GetHandleSize(h), 4);
    BlockMoveData(*h, *h + 1, 3); // overlapping
    EXPECT_EQ(memcmp(*h, "0012", 4), 0);
    DisposeHandle(h);

    EXPECT_EQ(NewHandle(-5), nullptr);
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    Handle empty = NewHandle(0);
    ASSERT_TRUE(empty && *empty);
    DisposeHandle(empty);
    Ptr p = NewPtrClear(3);
    ASSERT_TRUE(p);
    EXPECT_EQ(memcmp(p, "\0\0", 3), 0);
    DisposePtr(p);
    TerminateQTML();
}

TEST(ToolboxTest, WithoutTheRuntimeEveryCallFailsCleanly)
{
    quicktime::client::SetRuntimeLibrary("nosuchtoolbox.dll");
    EXPECT_EQ(InitializeQTML(0), qtmlDllLoadErr);
    EXPECT_EQ(EnterMovies(), movieToolboxUninitialized);
    EXPECT_EQ(GetMoviesError(), movieToolboxUninitialized);
    EXPECT_EQ(NewHandle(10), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    FSSpec spec;
    EXPECT_EQ(NativePathNameToFSSpec("/tmp/x.mov", &spec, 0), movieToolboxUninitialized);
    EXPECT_EQ(GetMovieTrackCount(nullptr), 0);
    SoundConverter converter = nullptr;
    EXPECT_EQ(SoundConverterOpen(nullptr, nullptr, &converter), movieToolboxUninitialized);
    TimeValue time = 5;
    GetMovieNextInterestingTime(nullptr, nextTimeMediaSample, 0, nullptr, 0, fixed1, &time, nullptr);
    EXPECT_EQ(time, 5); // nothing was called
    ExitMovies();
    TerminateQTML();

    // A library that is there but is no toolbox.
    quicktime::client::SetRuntimeLibrary("win32.dll");
    EXPECT_EQ(InitializeQTML(0), qtmlDllEntryNotFoundErr);

    quicktime::client::SetRuntimeLibrary(QUICKTIME_RUNTIME_LIBRARY);
    ASSERT_EQ(InitializeQTML(0), noErr);
    ASSERT_EQ(EnterMovies(), noErr);
    ExitMovies();
    TerminateQTML();
    // Entering needs the media layer up.
    EXPECT_EQ(EnterMovies(), movieToolboxUninitialized);
}
} // namespace
