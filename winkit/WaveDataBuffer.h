#pragma once

#include "corekit/DataBuffer.h"
#include "win32/MmSystem.h"
#include "winkit/Export.h"

// One block of a CWaveOutDevice: its bytes and the header that queues them to the device.
class WINKIT_API CWaveDataBuffer : public CDataBuffer
{
public:
    CWaveDataBuffer() = default;
    CWaveDataBuffer(const CWaveDataBuffer&) = delete;
    CWaveDataBuffer& operator=(const CWaveDataBuffer&) = delete;
    ~CWaveDataBuffer() override;

    // Unprepares the header; the buffer may be filled again.
    void ReleaseData() override;
    // Points the header at the bytes and prepares it for the device; false when the device refuses.
    virtual bool Prepare();

    void SetDevice(HWAVEOUT device) { mDevice = device; }
    HWAVEOUT GetDevice() const { return mDevice; }
    WAVEHDR* GetHeader() { return &mHeader; }

private:
    void Unprepare();

    WAVEHDR mHeader{};
    HWAVEOUT mDevice = nullptr;
};
