#include "corekit/DataBuffer.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "winkit/AsyncFileWriter.h"
#include "winkit/FileDataBuffer.h"
#include "winkit/OtCriticalSection.h"
#include "winkit/ThreadBufferController.h"
#include "winkit/WaveDataBuffer.h"
#include "winkit/WaveOutDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    unsigned x = seed * 2654435761u + 1u;
    for (auto& b : bytes)
    {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}

// --- Locks ---

TEST(OtCriticalSection, ReentrantForItsHolderExclusiveForOthers)
{
    COtCriticalSection section;
    std::atomic<bool> released{false};
    std::atomic<bool> otherIn{false};
    bool inTooEarly = false;
    std::thread other;
    {
        COtSingleLock outer(section);
        EXPECT_EQ(section.Lock(), 1); // the holder enters again
        other = std::thread(
            [&]
            {
                COtSingleLock lock(section);
                otherIn = true;
                EXPECT_TRUE(released.load());
            });
        EXPECT_EQ(section.Unlock(), 1);
        Sleep(30); // the other thread would be in by now if one Unlock had freed the section
        inTooEarly = otherIn.load();
        released = true;
    }
    other.join();
    EXPECT_FALSE(inTooEarly);
    EXPECT_TRUE(otherIn.load());
}

// --- Buffer thread ---

// Buffers that become busy when filled, written out by the worker into one record of everything.
class CRecordingController : public CThreadBufferController
{
public:
    ~CRecordingController() override { Close(); }

    bool Create() override
    {
        mFirst = new CDataBuffer;
        mSecond = new CDataBuffer;
        return true;
    }
    void WriteBufferInThread(CDataBuffer* buffer) override
    {
        if (mSlowWrite)
            Sleep(mSlowWrite);
        std::lock_guard<std::mutex> lock(mMutex);
        mWritten.insert(mWritten.end(), buffer->GetBuffer(), buffer->GetBuffer() + buffer->GetBufferSize());
        ++mBuffersWritten;
    }

    Bytes Written()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mWritten;
    }
    int BuffersWritten()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mBuffersWritten;
    }

    DWORD mSlowWrite = 0;

private:
    std::mutex mMutex;
    Bytes mWritten;
    int mBuffersWritten = 0;
};

bool Write(CBufferController& controller, const Bytes& bytes)
{
    return controller.WriteData(bytes.data(), static_cast<ULONG>(bytes.size()));
}

TEST(ThreadBufferController, TenThousandBlocksThroughTwoBuffersArriveWholeAndInOrder)
{
    CRecordingController controller;
    ASSERT_TRUE(controller.Create());
    ASSERT_TRUE(controller.Open());
    Bytes expected;
    for (ULONG i = 0; i < 10000; ++i)
    {
        const Bytes block = Pattern(1 + i % 61, i);
        ASSERT_TRUE(Write(controller, block)) << "block " << i;
        expected.insert(expected.end(), block.begin(), block.end());
    }
    controller.Close();
    EXPECT_FALSE(controller.IsOpen());
    EXPECT_EQ(controller.BuffersWritten(), 10000);
    EXPECT_TRUE(controller.Written() == expected);
}

TEST(ThreadBufferController, CloseWritesEveryFilledBufferFirst)
{
    CRecordingController controller;
    controller.mSlowWrite = 30; // the stop arrives while the first buffer is still being written
    ASSERT_TRUE(controller.Create());
    ASSERT_TRUE(controller.Open());
    const Bytes a = Pattern(100, 1), b = Pattern(200, 2), c = Pattern(300, 3);
    ASSERT_TRUE(Write(controller, a));
    ASSERT_TRUE(Write(controller, b));
    ASSERT_TRUE(Write(controller, c)); // waits for a buffer without holding up the worker
    controller.Close();
    Bytes expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    expected.insert(expected.end(), c.begin(), c.end());
    EXPECT_TRUE(controller.Written() == expected);
}

TEST(ThreadBufferController, OpenAndCloseAreIdempotent)
{
    CRecordingController controller;
    ASSERT_TRUE(controller.Create());
    controller.Close(); // stopped: nothing to do
    EXPECT_FALSE(controller.IsOpen());
    ASSERT_TRUE(controller.Open());
    EXPECT_TRUE(controller.Open()); // already running: no second worker
    EXPECT_FALSE(controller.OpenSelf());
    controller.Close();
    EXPECT_FALSE(controller.IsOpen());
    // A new worker after a stop.
    ASSERT_TRUE(controller.Open());
    ASSERT_TRUE(Write(controller, Pattern(10, 7)));
    controller.Close();
    EXPECT_EQ(controller.BuffersWritten(), 1);
}

TEST(ThreadBufferController, WithoutAWorkerAThirdWriteFailsInsteadOfWaiting)
{
    CRecordingController controller;
    ASSERT_TRUE(controller.Create());
    EXPECT_TRUE(Write(controller, Pattern(10, 1)));
    EXPECT_TRUE(Write(controller, Pattern(10, 2)));
    EXPECT_FALSE(Write(controller, Pattern(10, 3)));
    // Opened now, the worker writes the two that wait.
    ASSERT_TRUE(controller.Open());
    controller.Close();
    EXPECT_EQ(controller.BuffersWritten(), 2);
}

TEST(ThreadBufferController, DestructorStopsAndJoinsARunningWorker)
{
    auto* controller = new CThreadBufferController;
    ASSERT_TRUE(controller->Open());
    EXPECT_TRUE(controller->IsOpen());
    // Under the address sanitizer a worker left running would touch the freed controller.
    delete controller;
    Sleep(50);
}

// --- Wave output ---

// Records each block as it is queued to the device, and counts the blocks released.
class CRecordingWaveOut : public CWaveOutDevice
{
public:
    bool ReallyWriteData(CDataBuffer* buffer) override
    {
        const bool started = CWaveOutDevice::ReallyWriteData(buffer);
        if (started)
            mBlocks.emplace_back(buffer->GetBuffer(), buffer->GetBuffer() + buffer->GetBufferSize());
        return started;
    }
    void EndWrite(CDataBuffer* buffer) override
    {
        ++mReleased;
        // Released on the writing thread, never inside the device's callback.
        EXPECT_EQ(std::this_thread::get_id(), mWriter);
        CWaveOutDevice::EndWrite(buffer);
    }
    bool BothBuffersFree() const { return !HasPendingData(); }

    std::vector<Bytes> mBlocks;
    int mReleased = 0;
    std::thread::id mWriter = std::this_thread::get_id();
};

TEST(WaveOutDevice, FormatFollowsTheAudioInfo)
{
    struct SCase
    {
        unsigned short channels, bits;
        ULONG rate;
        WORD blockAlign;
        DWORD bytesPerSecond;
    };
    const SCase cases[] = {
        {2, 16, 44100, 4, 176400},
        {1, 8, 8000, 1, 8000},
        {6, 16, 48000, 12, 576000},
    };
    for (const SCase& c : cases)
    {
        CWaveOutDevice device;
        if (c.channels != 2 || c.bits != 16 || c.rate != 44100)
            device.SetAudioInfo(c.channels, c.bits, c.rate);
        const WAVEFORMATEX format = device.GetFormat();
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, c.channels);
        EXPECT_EQ(format.wBitsPerSample, c.bits);
        EXPECT_EQ(format.nSamplesPerSec, c.rate);
        EXPECT_EQ(format.nBlockAlign, c.blockAlign);
        EXPECT_EQ(format.nAvgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(format.cbSize, 0);
    }
}

TEST(WaveOutDevice, GathersUpTo128KiBAndPlaysTheRestWhenItCloses)
{
    CRecordingWaveOut device;
    device.SetAudioInfo(2, 16, 192000); // 768000 bytes a second: 64 KiB in 85 ms
    ASSERT_TRUE(device.Create());
    EXPECT_FALSE(device.WriteData(Pattern(16, 0).data(), 16)) << "a closed device takes nothing";
    ASSERT_TRUE(device.Open());
    ASSERT_NE(device.GetDevice(), nullptr);

    const Bytes first = Pattern(65536, 1), second = Pattern(65536, 2);
    ASSERT_TRUE(Write(device, first));
    EXPECT_TRUE(device.mBlocks.empty());
    EXPECT_EQ(device.GetGatheredSize(), 65536u);
    ASSERT_TRUE(Write(device, second)); // reaches 131072: the first goes to the device alone
    ASSERT_EQ(device.mBlocks.size(), 1u);
    EXPECT_TRUE(device.mBlocks[0] == first);
    EXPECT_EQ(device.GetGatheredSize(), 65536u);

    device.Close();
    EXPECT_EQ(device.GetDevice(), nullptr);
    ASSERT_EQ(device.mBlocks.size(), 2u);
    EXPECT_TRUE(device.mBlocks[1] == second);
    EXPECT_EQ(device.GetGatheredSize(), 0u);
    EXPECT_EQ(device.mReleased, 2);
    EXPECT_TRUE(device.BothBuffersFree());
}

TEST(WaveOutDevice, ALargeFirstWriteIsGatheredWholeNotAfterAnEmptyBlock)
{
    CRecordingWaveOut device;
    device.SetAudioInfo(8, 16, 384000);
    ASSERT_TRUE(device.Create());
    ASSERT_TRUE(device.Open());
    const Bytes large = Pattern(200000, 3);
    ASSERT_TRUE(Write(device, large));
    EXPECT_TRUE(device.mBlocks.empty());
    ASSERT_TRUE(Write(device, Pattern(4, 4)));
    ASSERT_EQ(device.mBlocks.size(), 1u);
    EXPECT_TRUE(device.mBlocks[0] == large);
    device.Close();
    EXPECT_EQ(device.mBlocks.size(), 2u);
}

TEST(WaveOutDevice, AStreamOfWritesReachesTheDeviceInOrder)
{
    CRecordingWaveOut device;
    device.SetAudioInfo(8, 16, 384000); // 6 MB a second
    ASSERT_TRUE(device.Create());
    ASSERT_TRUE(device.Open());
    Bytes expected;
    for (unsigned i = 0; i < 120; ++i)
    {
        const Bytes chunk = Pattern(12000 + 37 * i, i);
        ASSERT_TRUE(Write(device, chunk));
        expected.insert(expected.end(), chunk.begin(), chunk.end());
    }
    device.Close();
    Bytes played;
    for (const Bytes& block : device.mBlocks)
    {
        EXPECT_LT(block.size(), size_t(CWaveOutDevice::kBlockSize));
        played.insert(played.end(), block.begin(), block.end());
    }
    EXPECT_GT(device.mBlocks.size(), 2u); // more blocks than buffers: the device gave them back
    EXPECT_EQ(device.mReleased, int(device.mBlocks.size()));
    EXPECT_TRUE(played == expected);
}

TEST(WaveOutDevice, DestructorPlaysWhatWasGathered)
{
    auto* device = new CWaveOutDevice;
    device->SetAudioInfo(8, 16, 384000); // 6144000 bytes a second
    ASSERT_TRUE(device->Create());
    ASSERT_TRUE(device->Open());
    ASSERT_TRUE(device->WriteData(Pattern(300000, 5).data(), 300000)); // 49 ms, still gathered
    const DWORD start = timeGetTime();
    delete device;
    // Only a device that played the gathered block takes that long to close.
    EXPECT_GE(timeGetTime() - start, 40u);
}

// --- Asynchronous file writer ---

class AsyncFileWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/asyncwriter.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string Path(const char* name) const { return mFolder + "/" + name; }

    static Bytes ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string mFolder;
};

TEST_F(AsyncFileWriterTest, WritesEveryBlockInOrder)
{
    CAsyncFileWriter writer;
    writer.SetFilePath(Path("out.bin").c_str(), true);
    char path[MAX_PATH];
    writer.GetFilePath(path, sizeof(path));
    EXPECT_EQ(Path("out.bin"), path);
    char small[5];
    writer.GetFilePath(small, sizeof(small));
    EXPECT_STREQ(small, "/tmp");

    ASSERT_TRUE(writer.Create());
    ASSERT_TRUE(writer.Open());
    Bytes expected;
    // Each write after the second finds both buffers busy: only an alertable wait lets it go on.
    for (unsigned i = 0; i < 50; ++i)
    {
        const Bytes block = Pattern(1000 + 131 * i, i);
        ASSERT_TRUE(Write(writer, block)) << "block " << i;
        expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ(writer.GetByteCount(), expected.size());
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(ReadAll(Path("out.bin")) == expected);
}

TEST_F(AsyncFileWriterTest, AppendModeStartsAtTheFilesEnd)
{
    const Bytes old = Pattern(1000, 9);
    {
        std::ofstream out(Path("log.bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    }
    const Bytes a = Pattern(300, 1), b = Pattern(400, 2);
    {
        CAsyncFileWriter writer;
        writer.SetFilePath(Path("log.bin").c_str(), false);
        ASSERT_TRUE(writer.Create());
        ASSERT_TRUE(writer.Open());
        EXPECT_EQ(writer.GetByteCount(), 1000u);
        ASSERT_TRUE(Write(writer, a));
        ASSERT_TRUE(Write(writer, b));
        EXPECT_EQ(writer.GetByteCount(), 1700u);
        // The destructor closes the file once both are written.
    }
    Bytes expected = old;
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_TRUE(ReadAll(Path("log.bin")) == expected);

    // Create mode starts the same file anew.
    CAsyncFileWriter writer;
    writer.SetFilePath(Path("log.bin").c_str(), true);
    ASSERT_TRUE(writer.Create());
    ASSERT_TRUE(writer.Open());
    EXPECT_EQ(writer.GetByteCount(), 0u);
    ASSERT_TRUE(Write(writer, b));
    writer.Close();
    EXPECT_TRUE(ReadAll(Path("log.bin")) == b);
}

TEST_F(AsyncFileWriterTest, FailuresAreReported)
{
    CAsyncFileWriter writer;
    writer.SetFilePath(Path("missing/out.bin").c_str(), true);
    ASSERT_TRUE(writer.Create());
    EXPECT_FALSE(writer.Open());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(Write(writer, Pattern(10, 1))) << "no file: the write cannot start";
}

TEST_F(AsyncFileWriterTest, FilesPast4GiBAreWrittenWhereTheyBelong)
{
    const ULONGLONG kFiveGiB = 5ull << 30;
    const ULONGLONG kTail = 3ull << 20;
    struct statvfs disk;
    ASSERT_EQ(statvfs(mFolder.c_str(), &disk), 0);
    if (ULONGLONG(disk.f_bavail) * disk.f_frsize < kFiveGiB + (1ull << 30))
        GTEST_SKIP() << "needs 6 GiB free in " << mFolder << " for a 5 GiB sparse file";

    // A sparse file that ends past 4 GiB, appended to through the writer.
    const std::string path = Path("large.bin");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(kFiveGiB - kTail)), 0);
    close(fd);

    Bytes expected;
    {
        CAsyncFileWriter writer;
        writer.SetFilePath(path.c_str(), false);
        ASSERT_TRUE(writer.Create());
        ASSERT_TRUE(writer.Open());
        EXPECT_EQ(writer.GetByteCount(), kFiveGiB - kTail);
        for (unsigned i = 0; i < 48; ++i)
        {
            const Bytes block = Pattern(kTail / 48, 100 + i);
            ASSERT_TRUE(Write(writer, block));
            expected.insert(expected.end(), block.begin(), block.end());
        }
        EXPECT_EQ(writer.GetByteCount(), kFiveGiB);
        writer.Close();
    }
    EXPECT_EQ(std::filesystem::file_size(path), kFiveGiB);

    const int in = open(path.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    Bytes tail(kTail);
    ASSERT_EQ(pread(in, tail.data(), kTail, off_t(kFiveGiB - kTail)), ssize_t(kTail));
    EXPECT_TRUE(tail == expected);
    // With offsets cut to 32 bits the bytes would have landed 4 GiB lower.
    Bytes low(kTail);
    ASSERT_EQ(pread(in, low.data(), kTail, off_t(kFiveGiB - kTail - (4ull << 30))), ssize_t(kTail));
    close(in);
    EXPECT_TRUE(low == Bytes(kTail, 0));
}
} // namespace
