#include "win32/GlobalMemory.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddressAndForeignPointersAreRefused)
{
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(std::memcmp(block, "\0\0\0\0", 4), 0); // zeroed
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFlags(block), 0u);
    // Without GMEM_MOVEABLE a fixed block shrinks in place and refuses to grow.
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    EXPECT_EQ(GlobalReAlloc(block, 64, 0), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);

    int local = 0;
    EXPECT_EQ(GlobalFree(&local), &local);
    EXPECT_EQ(GlobalLock(&local), nullptr);
    EXPECT_EQ(GlobalSize(&local), 0u);
    EXPECT_EQ(GlobalFlags(&local), UINT(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(block), block); // freed once only
}

TEST(GlobalMemory, MoveableBlocksKeepTheirHandleAcrossGrowthAndCountLocks)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    ASSERT_NE(block, nullptr);
    char* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void*>(bytes), block);
    std::memcpy(bytes, "abc", 3);
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalFlags(block), UINT(GMEM_MOVEABLE | 2));
    EXPECT_TRUE(GlobalUnlock(block)); // still locked once
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));

    ASSERT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), SIZE_T(1) << 20);
    bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    EXPECT_EQ(bytes[(1 << 20) - 1], 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}
