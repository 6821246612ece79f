#pragma once

#include "corekit/BufferController.h"
#include "corekit/Handle.h"
#include "win32/MmSystem.h"
#include "winkit/Export.h"

#include <atomic>

// A PCM player: written bytes are gathered into blocks of up to 128 KiB, and each block is queued to the
// wave output device at once, two at most at a time. The device's callback only counts finished blocks;
// the writing thread releases them (WriteData, Close), as no wave call may run inside the callback.
// Close plays what was gathered and waits until every block has been played.
class WINKIT_API CWaveOutDevice : public CBufferController
{
public:
    enum
    {
        kBlockSize = 0x20000
    };

    CWaveOutDevice();
    CWaveOutDevice(const CWaveOutDevice&) = delete;
    CWaveOutDevice& operator=(const CWaveOutDevice&) = delete;
    ~CWaveOutDevice() override;

    // Stored for the next open.
    void SetAudioInfo(unsigned short channels, unsigned short bits, ULONG rate);
    unsigned short GetChannels() const { return mChannels; }
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }
    ULONG GetSampleRate() const { return mSampleRate; }
    // The format the next open asks for.
    WAVEFORMATEX GetFormat() const;
    HWAVEOUT GetDevice() const { return mDevice; }
    ULONG GetGatheredSize() const { return mGathered.GetSize(); }

    bool Create() override;
    bool IsOpen() override;
    bool OpenSelf() override;
    void CloseSelf() override;
    // Gathers the bytes; a block that would reach 128 KiB is queued first. False on a closed device, or
    // when the block could not be queued (the gathered bytes are kept then, the new ones not taken).
    bool WriteData(const unsigned char* data, ULONG len) override;
    bool ReallyWriteData(CDataBuffer* buffer) override;

private:
    static void CALLBACK WaveCallback(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                      DWORD_PTR param2);
    // Releases the blocks that the device has finished with.
    void ReleaseFinished();
    // Waits for a free buffer, then queues the bytes as one block.
    bool HandOn(const unsigned char* data, ULONG len);
    void WaitForBlock();

    HWAVEOUT mDevice = nullptr;
    unsigned short mChannels = 2;
    unsigned short mBitsPerSample = 16;
    ULONG mSampleRate = 44100;
    CHandle mGathered;
    std::atomic<LONG> mFinished{0};
    HANDLE mBlockDone;
};
