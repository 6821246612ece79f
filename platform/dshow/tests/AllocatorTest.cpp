#include "dshow/base/Allocator.h"
#include "dshow/base/MediaType.h"
#include "dshow/testing/TestSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
IMemAllocator* NewAllocator()
{
    HRESULT hr = S_OK;
    CUnknown* created = CMemAllocator::CreateInstance(nullptr, &hr);
    IMemAllocator* allocator = nullptr;
    created->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(&allocator));
    return allocator;
}

HRESULT Configure(IMemAllocator* allocator, LONG count, LONG size, LONG align = 1, LONG prefix = 0)
{
    ALLOCATOR_PROPERTIES request = {count, size, align, prefix}, actual;
    return allocator->SetProperties(&request, &actual);
}
} // namespace

TEST(Allocator, PropertiesAndCommitAreChecked)
{
    IMemAllocator* allocator = NewAllocator();
    IMediaSample* sample = nullptr;
    EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    EXPECT_EQ(Configure(allocator, 2, 100, 0), VFW_E_BADALIGN);
    EXPECT_EQ(Configure(allocator, 2, 100, 3), VFW_E_BADALIGN);
    ASSERT_EQ(Configure(allocator, 2, 100, 16, 8), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    EXPECT_EQ(Configure(allocator, 1, 10), VFW_E_ALREADY_COMMITTED);

    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 16, 0u);
    EXPECT_EQ(sample->GetSize(), 100);
    buffer[-8] = 1; // the prefix is the sample's own
    buffer[99] = 2;

    // Decommitted with a sample out: its buffer stays valid, new properties must wait for it.
    ASSERT_EQ(allocator->Decommit(), S_OK);
    EXPECT_EQ(Configure(allocator, 1, 10), VFW_E_BUFFERS_OUTSTANDING);
    buffer[0] = 3;
    sample->Release();
    EXPECT_EQ(Configure(allocator, 1, 10), S_OK);
    EXPECT_EQ(allocator->Release(), 0u);
}

TEST(Allocator, GetBufferWaitsForAReleasedSampleAndWakesOnDecommit)
{
    IMemAllocator* allocator = NewAllocator();
    ASSERT_EQ(Configure(allocator, 1, 16), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* first = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    IMediaSample* none = nullptr;
    EXPECT_EQ(allocator->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);

    std::atomic<HRESULT> waited{E_PENDING};
    IMediaSample* second = nullptr;
    std::thread waiter([&] { waited = allocator->GetBuffer(&second, nullptr, nullptr, 0); });
    first->Release(); // the waiting thread takes it
    waiter.join();
    EXPECT_EQ(waited.load(), S_OK);
    ASSERT_NE(second, nullptr);

    std::thread blocked([&] { waited = allocator->GetBuffer(&none, nullptr, nullptr, 0); });
    allocator->Decommit(); // a stop wakes a thread waiting for a buffer
    blocked.join();
    EXPECT_EQ(waited.load(), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(none, nullptr);

    // Committing again while the sample is still out keeps it valid and hands it out again later.
    ASSERT_EQ(allocator->Commit(), S_OK);
    second->Release();
    IMediaSample* again = nullptr;
    EXPECT_EQ(allocator->GetBuffer(&again, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    again->Release();
    allocator->Decommit();
    allocator->Release();
}

TEST(Allocator, ASampleKeepsItsAllocatorAliveAndComesBackClean)
{
    LONG before = CBaseObject::ObjectsActive();
    IMemAllocator* allocator = NewAllocator();
    ASSERT_EQ(Configure(allocator, 1, 8), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);

    REFERENCE_TIME start = 10, stop = 20;
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    start = 100;
    sample->SetTime(&start, nullptr);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(stop, 101);
    EXPECT_EQ(sample->SetActualDataLength(9), VFW_E_BUFFER_OVERFLOW);
    LONGLONG mediaStart, mediaStop;
    EXPECT_EQ(sample->GetMediaTime(&mediaStart, &mediaStop), VFW_E_MEDIA_TIME_NOT_SET);
    CMediaType type = CTestSource::VideoType(2, 2);
    sample->SetMediaType(&type);
    sample->SetDiscontinuity(TRUE);
    AM_MEDIA_TYPE* carried = nullptr;
    ASSERT_EQ(sample->GetMediaType(&carried), S_OK);
    EXPECT_TRUE(CMediaType(*carried) == type);
    DeleteMediaType(carried);

    allocator->Decommit();
    allocator->Release(); // the sample still holds it
    EXPECT_GT(CBaseObject::ObjectsActive(), before);
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    buffer[7] = 1;
    sample->Release();
    EXPECT_EQ(CBaseObject::ObjectsActive(), before);

    // A sample handed out again carries nothing of its last use.
    allocator = NewAllocator();
    Configure(allocator, 1, 8);
    allocator->Commit();
    allocator->GetBuffer(&sample, nullptr, nullptr, 0);
    sample->SetDiscontinuity(TRUE);
    sample->SetMediaType(&type);
    sample->Release();
    allocator->GetBuffer(&sample, nullptr, nullptr, 0);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    EXPECT_EQ(sample->GetMediaType(&carried), S_FALSE);
    sample->Release();
    allocator->Decommit();
    allocator->Release();
}
