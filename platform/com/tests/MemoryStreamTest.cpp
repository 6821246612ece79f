#include "com/Stream.h"
#include "win32/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
LARGE_INTEGER Move(LONGLONG value)
{
    LARGE_INTEGER move;
    move.QuadPart = value;
    return move;
}

std::string ReadAll(IStream* stream)
{
    std::string text(64, '\0');
    ULONG read = 0;
    EXPECT_EQ(stream->Read(text.data(), ULONG(text.size()), &read), S_OK);
    text.resize(read);
    return text;
}
} // namespace

TEST(MemoryStream, ReadsTheGivenBlockAndGrowsItUnderTheSameHandle)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "hello", 5);
    GlobalUnlock(block);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), "hello");

    // Past the end: the gap reads as zeros, the block grows exactly and keeps its handle.
    ULARGE_INTEGER position;
    ASSERT_EQ(stream->Seek(Move(2), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 7u);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(" world", 6, &written), S_OK);
    EXPECT_EQ(written, 6u);
    HGLOBAL under = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);
    EXPECT_EQ(GlobalSize(block), 13u);
    stream->Seek(Move(0), STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ReadAll(stream), std::string("hello\0\0 world", 13));

    EXPECT_EQ(stream->Seek(Move(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(Move(0), 3, nullptr), STG_E_INVALIDFUNCTION);
    ULARGE_INTEGER size;
    size.QuadPart = 4;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 4u);
    EXPECT_EQ(stat.type, DWORD(STGTY_STREAM));
    EXPECT_EQ(stream->Release(), 0u);

    // Without deleteOnRelease the caller still owns the block.
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryStream, ClonesShareTheBlockWithTheirOwnPositionAndTheLastOneFreesIt)
{
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(stream->Write("abcdef", 6, nullptr), S_OK);
    stream->Seek(Move(2), STREAM_SEEK_SET, nullptr);
    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(ReadAll(clone), "cdef");
    EXPECT_EQ(ReadAll(stream), "cdef"); // its own position was left at 2

    ISequentialStream* sequential = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_PPV_ARGS(&sequential)), S_OK);
    sequential->Release();

    IStream* copy = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &copy), S_OK);
    clone->Seek(Move(1), STREAM_SEEK_SET, nullptr);
    ULARGE_INTEGER bytes, read, written;
    bytes.QuadPart = 100;
    ASSERT_EQ(clone->CopyTo(copy, bytes, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 5u);
    EXPECT_EQ(written.QuadPart, 5u);
    copy->Seek(Move(0), STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ReadAll(copy), "bcdef");
    copy->Release();

    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(clone, &block), S_OK);
    stream->Release();
    EXPECT_EQ(GlobalSize(block), 6u); // the clone keeps it
    clone->Release();
    EXPECT_EQ(GlobalSize(block), 0u); // freed once, with the last stream
    EXPECT_EQ(GlobalFree(block), block);
}

TEST(MemoryStream, AFixedBlockIsReadButNeverMovedByAWrite)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 3);
    std::memcpy(block, "xyz", 3);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    stream->Seek(Move(3), STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(stream->Write("!", 1, nullptr), STG_E_MEDIUMFULL);
    stream->Seek(Move(0), STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(stream->Write("X", 1, nullptr), S_OK);
    EXPECT_EQ(std::memcmp(block, "Xyz", 3), 0);
    stream->Release();

    int foreign = 0;
    EXPECT_EQ(CreateStreamOnHGlobal(&foreign, FALSE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
}

TEST(MemoryStream, ReferencesTakenAndDroppedOnManyThreadsFreeTheStreamOnce)
{
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(stream->Write("x", 1, nullptr), S_OK);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [stream]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    ISequentialStream* sequential = nullptr;
                    stream->QueryInterface(IID_PPV_ARGS(&sequential));
                    ULONG read = 0;
                    char byte;
                    stream->AddRef();
                    static_cast<IStream*>(sequential)->Seek(Move(0), STREAM_SEEK_SET, nullptr);
                    sequential->Read(&byte, 1, &read);
                    stream->Release();
                    sequential->Release();
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(stream->Release(), 0u);
}
