#include "win32/MmSystem.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
// Where a device's samples go.
class CWaveSink
{
public:
    virtual ~CWaveSink() = default;
    // Returns once the bytes have been consumed.
    virtual void Play(const char* data, DWORD bytes) = 0;
    // Nothing more is queued for now.
    virtual void Idle() {}
    // Plays out what the sink still holds.
    virtual void Drain() {}
};

// Consumes at the format's byte rate, as a device would; a gap in the queue restarts the clock.
class CNullSink : public CWaveSink
{
public:
    explicit CNullSink(DWORD bytesPerSecond) : mBytesPerSecond(bytesPerSecond) {}

    void Play(const char*, DWORD bytes) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (mIdle)
        {
            mStart = now;
            mConsumed = 0;
            mIdle = false;
        }
        mConsumed += bytes;
        std::this_thread::sleep_until(mStart +
                                      std::chrono::microseconds(mConsumed * 1000000 / mBytesPerSecond));
    }
    void Idle() override { mIdle = true; }

private:
    const ULONGLONG mBytesPerSecond;
    std::chrono::steady_clock::time_point mStart;
    ULONGLONG mConsumed = 0;
    bool mIdle = true;
};

void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class CAlsaSink : public CWaveSink
{
public:
    ~CAlsaSink() override
    {
        if (mPcm)
            snd_pcm_close(mPcm);
    }

    // False when there is no device to play on.
    bool Open(const WAVEFORMATEX& format)
    {
        // Without a sound card ALSA reports its failed look-ups on stderr; the null device takes over.
        static std::once_flag sSilenced;
        std::call_once(sSilenced, [] { snd_lib_error_set_handler(SilentAlsaErrors); });
        if (snd_pcm_open(&mPcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        {
            mPcm = nullptr;
            return false;
        }
        const snd_pcm_format_t sampleFormat =
            format.wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(mPcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.nChannels,
                               format.nSamplesPerSec, 1, 200000) < 0)
            return false;
        mFrameBytes = format.nBlockAlign;
        return true;
    }

    void Play(const char* data, DWORD bytes) override
    {
        snd_pcm_uframes_t frames = bytes / mFrameBytes;
        while (frames > 0)
        {
            const snd_pcm_sframes_t put = snd_pcm_writei(mPcm, data, frames);
            if (put < 0)
            {
                // An underrun or a suspend: recover and go on; anything else drops the rest of the block.
                if (snd_pcm_recover(mPcm, int(put), 1) < 0)
                    return;
                continue;
            }
            frames -= snd_pcm_uframes_t(put);
            data += put * mFrameBytes;
        }
    }
    void Drain() override { snd_pcm_drain(mPcm); }

private:
    snd_pcm_t* mPcm = nullptr;
    DWORD mFrameBytes = 1;
};

class CWaveOut
{
public:
    CWaveOut(std::unique_ptr<CWaveSink> sink, LPWAVECALLBACK callback, DWORD_PTR instance)
        : mSink(std::move(sink)), mCallback(callback), mInstance(instance)
    {
    }

    void Start(HWAVEOUT handle)
    {
        mHandle = handle;
        mThread = std::thread([this] { Run(); });
    }

    void Notify(UINT message, DWORD_PTR param1)
    {
        if (mCallback)
            mCallback(mHandle, message, mInstance, param1, 0);
    }

    MMRESULT Prepare(LPWAVEHDR header)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        header->dwFlags |= WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }

    MMRESULT Unprepare(LPWAVEHDR header)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (header->dwFlags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        header->dwFlags &= ~WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }

    MMRESULT Write(LPWAVEHDR header)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mQuit)
                return MMSYSERR_INVALHANDLE;
            if (!(header->dwFlags & WHDR_PREPARED))
                return WAVERR_UNPREPARED;
            if (header->dwFlags & WHDR_INQUEUE)
                return WAVERR_STILLPLAYING;
            header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
            mQueue.push_back(header);
        }
        mWake.notify_one();
        return MMSYSERR_NOERROR;
    }

    MMRESULT Close()
    {
        // From the callback the join below would wait for itself.
        if (std::this_thread::get_id() == mThread.get_id())
            return MMSYSERR_ERROR;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mQuit)
                return MMSYSERR_INVALHANDLE; // closed by another thread meanwhile
            if (!mQueue.empty() || mPlaying)
                return WAVERR_STILLPLAYING;
            mQuit = true;
        }
        mWake.notify_one();
        mThread.join();
        mSink->Drain();
        return MMSYSERR_NOERROR;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            mWake.wait(lock, [this] { return mQuit || !mQueue.empty(); });
            if (mQuit)
                return;
            LPWAVEHDR header = mQueue.front();
            mQueue.pop_front();
            mPlaying = true;
            const char* data = header->lpData;
            const DWORD bytes = data ? header->dwBufferLength : 0;
            lock.unlock();
            mSink->Play(data, bytes);
            lock.lock();
            mPlaying = false;
            header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
            const bool idle = mQueue.empty();
            lock.unlock();
            if (idle)
                mSink->Idle();
            // Outside the lock: the callback may queue the next block from another thread meanwhile.
            Notify(WOM_DONE, reinterpret_cast<DWORD_PTR>(header));
            lock.lock();
        }
    }

    std::unique_ptr<CWaveSink> mSink;
    const LPWAVECALLBACK mCallback;
    const DWORD_PTR mInstance;
    HWAVEOUT mHandle = nullptr;
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<LPWAVEHDR> mQueue; // guarded by mMutex, as are the flags of the headers
    bool mPlaying = false;
    bool mQuit = false;
};

// Open devices by handle; a closed or unknown handle finds nothing.
struct SDevices
{
    std::mutex mutex;
    std::map<UINT_PTR, std::shared_ptr<CWaveOut>> devices;
    UINT_PTR next = 0x7000;
};

SDevices& Devices()
{
    static SDevices* sDevices = new SDevices; // never destroyed: a device may close during exit
    return *sDevices;
}

std::shared_ptr<CWaveOut> Find(HWAVEOUT handle)
{
    SDevices& devices = Devices();
    std::lock_guard<std::mutex> lock(devices.mutex);
    auto found = devices.devices.find(reinterpret_cast<UINT_PTR>(handle));
    return found == devices.devices.end() ? nullptr : found->second;
}

bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nChannels >= 1 &&
           format.nChannels <= 8 && format.nSamplesPerSec >= 1000 && format.nSamplesPerSec <= 384000 &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

MMRESULT HeaderCall(HWAVEOUT handle, LPWAVEHDR header, UINT size, MMRESULT (CWaveOut::*call)(LPWAVEHDR))
{
    std::shared_ptr<CWaveOut> device = Find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    return (device.get()->*call)(header);
}
} // namespace

extern "C"
{
    MMRESULT WINAPI waveOutOpen(LPHWAVEOUT handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                                DWORD_PTR instance, DWORD flags)
    {
        if (deviceId != WAVE_MAPPER && deviceId != 0)
            return MMSYSERR_BADDEVICEID;
        if (!format)
            return MMSYSERR_INVALPARAM;
        const DWORD callbackType = flags & CALLBACK_TYPEMASK;
        if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_FUNCTION)
            return MMSYSERR_INVALFLAG;
        if (!IsPlayableFormat(*format))
            return WAVERR_BADFORMAT;
        if (flags & WAVE_FORMAT_QUERY)
            return MMSYSERR_NOERROR;
        if (!handle)
            return MMSYSERR_INVALPARAM;

        std::unique_ptr<CWaveSink> sink;
        auto alsa = std::make_unique<CAlsaSink>();
        if (alsa->Open(*format))
            sink = std::move(alsa);
        else
            sink = std::make_unique<CNullSink>(format->nAvgBytesPerSec);
        const LPWAVECALLBACK function =
            callbackType == CALLBACK_FUNCTION ? reinterpret_cast<LPWAVECALLBACK>(callback) : nullptr;
        auto device = std::make_shared<CWaveOut>(std::move(sink), function, instance);

        SDevices& devices = Devices();
        {
            std::lock_guard<std::mutex> lock(devices.mutex);
            *handle = reinterpret_cast<HWAVEOUT>(devices.next);
            devices.devices.emplace(devices.next, device);
            devices.next += 4;
        }
        device->Start(*handle);
        device->Notify(WOM_OPEN, 0);
        return MMSYSERR_NOERROR;
    }

    MMRESULT WINAPI waveOutClose(HWAVEOUT handle)
    {
        std::shared_ptr<CWaveOut> device = Find(handle);
        if (!device)
            return MMSYSERR_INVALHANDLE;
        const MMRESULT result = device->Close();
        if (result != MMSYSERR_NOERROR)
            return result;
        {
            SDevices& devices = Devices();
            std::lock_guard<std::mutex> lock(devices.mutex);
            devices.devices.erase(reinterpret_cast<UINT_PTR>(handle));
        }
        device->Notify(WOM_CLOSE, 0);
        return MMSYSERR_NOERROR;
    }

    MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size)
    {
        return HeaderCall(handle, header, size, &CWaveOut::Prepare);
    }

    MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size)
    {
        return HeaderCall(handle, header, size, &CWaveOut::Unprepare);
    }

    MMRESULT WINAPI waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size)
    {
        return HeaderCall(handle, header, size, &CWaveOut::Write);
    }
}
