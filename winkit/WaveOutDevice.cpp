#include "winkit/WaveOutDevice.h"

#include "win32/Sync.h"
#include "winkit/WaveDataBuffer.h"

namespace
{
constexpr DWORD kWaitStep = 20;
} // namespace

CWaveOutDevice::CWaveOutDevice() : mBlockDone(CreateEvent(nullptr, FALSE, FALSE, nullptr))
{
    SetImmediate(true);
}

CWaveOutDevice::~CWaveOutDevice()
{
    Close();
    // The buffers unprepare their headers on the device they were queued to: release them while this
    // class still knows them as its own.
    Release();
    if (mBlockDone)
        CloseHandle(mBlockDone);
}

void CWaveOutDevice::SetAudioInfo(unsigned short channels, unsigned short bits, ULONG rate)
{
    mChannels = channels;
    mBitsPerSample = bits;
    mSampleRate = rate;
}

WAVEFORMATEX CWaveOutDevice::GetFormat() const
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = mChannels;
    format.nSamplesPerSec = mSampleRate;
    format.wBitsPerSample = mBitsPerSample;
    format.nBlockAlign = static_cast<WORD>(mChannels * mBitsPerSample / 8);
    format.nAvgBytesPerSec = mSampleRate * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

bool CWaveOutDevice::Create()
{
    return CreateBuffers<CWaveDataBuffer>();
}

bool CWaveOutDevice::IsOpen()
{
    return mDevice != nullptr;
}

bool CWaveOutDevice::OpenSelf()
{
    const WAVEFORMATEX format = GetFormat();
    mFinished = 0;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(WaveCallback),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return false;
    mDevice = device;
    return true;
}

void CWaveOutDevice::CloseSelf()
{
    // What was gathered is played, and every queued block is let finish, before the device closes.
    if (mGathered.GetSize() > 0)
    {
        HandOn(mGathered.GetBuffer(), mGathered.GetSize());
        mGathered.Clean();
    }
    for (;;)
    {
        ReleaseFinished();
        if (!HasPendingData())
            break;
        WaitForBlock();
    }
    waveOutClose(mDevice);
    mDevice = nullptr;
    mCurrent = nullptr;
}

void CALLBACK CWaveOutDevice::WaveCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    if (message != WOM_DONE)
        return;
    auto* self = reinterpret_cast<CWaveOutDevice*>(instance);
    self->mFinished.fetch_add(1);
    SetEvent(self->mBlockDone);
}

void CWaveOutDevice::ReleaseFinished()
{
    // Blocks finish in the order they were queued, which is the order ReachEnd releases them in.
    while (mFinished.load() > 0)
    {
        mFinished.fetch_sub(1);
        ReachEnd();
    }
}

void CWaveOutDevice::WaitForBlock()
{
    WaitForSingleObject(mBlockDone, kWaitStep);
}

bool CWaveOutDevice::HandOn(const unsigned char* data, ULONG len)
{
    for (;;)
    {
        ReleaseFinished();
        if (GetWritableBuffer())
            return CBufferController::WriteData(data, len);
        if (!mFirst || !mSecond)
            return false;
        WaitForBlock();
    }
}

bool CWaveOutDevice::WriteData(const unsigned char* data, ULONG len)
{
    if (!IsOpen())
        return false;
    ReleaseFinished();
    // Nothing gathered yet and a large write: it is gathered whole, rather than an empty block queued.
    if (mGathered.GetSize() > 0 && mGathered.GetSize() + len >= kBlockSize)
    {
        if (!HandOn(mGathered.GetBuffer(), mGathered.GetSize()))
            return false;
        mGathered.Clean();
    }
    if (len > 0)
        mGathered.Append(data, len);
    return true;
}

bool CWaveOutDevice::ReallyWriteData(CDataBuffer* buffer)
{
    auto* block = static_cast<CWaveDataBuffer*>(buffer);
    block->SetDevice(mDevice);
    if (!block->Prepare())
        return false;
    if (waveOutWrite(mDevice, block->GetHeader(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return false;
    return CBufferController::ReallyWriteData(buffer);
}
