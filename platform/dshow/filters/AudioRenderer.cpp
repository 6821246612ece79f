#include "dshow/filters/AudioRenderer.h"

#include "dshow/filters/MediaFormats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// A sample is handed to the device this long before its time, and the device is kept this far ahead.
const REFERENCE_TIME kLead = 100 * MILLISECONDS;
const REFERENCE_TIME kAhead = 150 * MILLISECONDS;

bool RenderNothing()
{
    const char* value = std::getenv("FELDANA_RENDER_NOTHING");
    return value && *value && std::strcmp(value, "0") != 0;
}

double Gain(LONG hundredthsOfDecibel)
{
    return hundredthsOfDecibel >= 0 ? 1.0 : std::pow(10.0, double(hundredthsOfDecibel) / 2000.0);
}
} // namespace

CUnknown* CALLBACK CAudioRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* renderer = new (std::nothrow) CAudioRenderer(outer, result);
    if (!renderer && result)
        *result = E_OUTOFMEMORY;
    return renderer;
}

CAudioRenderer::CAudioRenderer(LPUNKNOWN outer, HRESULT* result)
    : CBaseRenderer(CLSID_DSoundRender, "audio renderer", outer, result), mPlay(!RenderNothing())
{
    // The renderer is the graph's clock; the clock is a part of it.
    mClock = new (std::nothrow) CBaseReferenceClock("audio renderer clock", GetOwner(), result);
    if (!mClock && result)
        *result = E_OUTOFMEMORY;
}

CAudioRenderer::~CAudioRenderer()
{
    if (m_State != State_Stopped)
        CAudioRenderer::Stop();
    CloseDevice();
    delete mClock;
}

STDMETHODIMP CAudioRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IReferenceClock && mClock)
        return mClock->NonDelegatingQueryInterface(iid, object);
    if (iid == IID_IBasicAudio)
        return GetInterface(static_cast<IBasicAudio*>(this), object);
    return CBaseRenderer::NonDelegatingQueryInterface(iid, object);
}

HRESULT CAudioRenderer::CheckMediaType(const CMediaType* type)
{
    if (*type->Type() != MEDIATYPE_Audio)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(*type);
    const AVSampleFormat samples = UMediaFormats::PcmSampleFormatOf(*type);
    if (!wave || wave->wFormatTag != WAVE_FORMAT_PCM ||
        (samples != AV_SAMPLE_FMT_U8 && samples != AV_SAMPLE_FMT_S16))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (wave->nChannels > 8 || wave->nSamplesPerSec < 1000 || wave->nSamplesPerSec > 384000 ||
        wave->nAvgBytesPerSec != wave->nSamplesPerSec * wave->nBlockAlign)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

void CALLBACK CAudioRenderer::DeviceDone(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                         DWORD_PTR)
{
    if (message != WOM_DONE)
        return;
    // On the device's thread: only the books are kept here.
    auto* self = reinterpret_cast<CAudioRenderer*>(instance);
    auto* header = reinterpret_cast<WAVEHDR*>(param1);
    std::lock_guard<std::mutex> guard(self->mDeviceLock);
    for (SBlock& block : self->mBlocks)
    {
        if (&block.header == header && block.queued)
        {
            block.queued = false;
            self->mQueued -= LONGLONG(header->dwBufferLength) * UNITS / self->mFormat.nAvgBytesPerSec;
            break;
        }
    }
    self->mDeviceChanged.notify_all();
}

HRESULT CAudioRenderer::OnStartStreaming()
{
    if (!mPlay || !m_pInputPin || !m_pInputPin->IsConnected())
        return S_OK;
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(m_pInputPin->CurrentMediaType());
    std::lock_guard<std::mutex> guard(mDeviceLock);
    if (mDevice || !wave)
        return S_OK;
    mFormat = *wave;
    mFormat.cbSize = 0;
    HWAVEOUT device = nullptr;
    // Without a usable device the renderer goes on as a timed one that plays nothing.
    if (waveOutOpen(&device, WAVE_MAPPER, &mFormat, reinterpret_cast<DWORD_PTR>(&CAudioRenderer::DeviceDone),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) == MMSYSERR_NOERROR)
        mDevice = device;
    mQueued = 0;
    return S_OK;
}

HRESULT CAudioRenderer::OnStopStreaming()
{
    CloseDevice();
    return S_OK;
}

void CAudioRenderer::CloseDevice()
{
    std::unique_lock<std::mutex> lock(mDeviceLock);
    if (!mDevice)
        return;
    // What is queued plays out (a short time): the device takes no blocks back before.
    mDeviceChanged.wait_for(lock, std::chrono::seconds(2),
                            [this] {
                                return std::none_of(mBlocks.begin(), mBlocks.end(),
                                                    [](const SBlock& block) { return block.queued; });
                            });
    for (SBlock& block : mBlocks)
        if (!block.queued)
            waveOutUnprepareHeader(mDevice, &block.header, sizeof(WAVEHDR));
    HWAVEOUT device = mDevice;
    lock.unlock();
    if (waveOutClose(device) != MMSYSERR_NOERROR)
        return; // still playing after all: kept, and closed with the next stop
    lock.lock();
    mDevice = nullptr;
    mBlocks.clear();
    mQueued = 0;
}

void CAudioRenderer::Interrupt(bool interrupted)
{
    std::lock_guard<std::mutex> guard(mDeviceLock);
    mInterrupted = interrupted;
    mDeviceChanged.notify_all();
}

void CAudioRenderer::WaitForDevice(REFERENCE_TIME ahead)
{
    std::unique_lock<std::mutex> lock(mDeviceLock);
    mDeviceChanged.wait(lock, [&] { return mInterrupted || !mDevice || mQueued <= ahead; });
}

HRESULT CAudioRenderer::GetSampleTimes(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    HRESULT hr = CBaseRenderer::GetSampleTimes(sample, start, stop);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> guard(mDeviceLock);
    if (mDevice)
    {
        // The device needs the sound a little before it is due.
        *start -= kLead;
        *stop -= kLead;
    }
    return hr;
}

HRESULT CAudioRenderer::DoRenderSample(IMediaSample* sample)
{
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
    {
        std::lock_guard<std::mutex> guard(mDeviceLock);
        if (!mDevice || !data || length <= 0)
            return S_OK;
    }
    // The position is that of the sound, not of its hand-over.
    if (m_pPosition)
        m_pPosition->RegisterMediaTime(sample);

    std::unique_lock<std::mutex> lock(mDeviceLock);
    auto free =
        std::find_if(mBlocks.begin(), mBlocks.end(), [](const SBlock& block) { return !block.queued; });
    if (free == mBlocks.end())
        free = mBlocks.emplace(mBlocks.end());
    else if (free->header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(mDevice, &free->header, sizeof(WAVEHDR));
    free->data.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + length);

    // Volume and balance, on the samples' values.
    const double left = Gain(mVolume) * Gain(std::min<LONG>(0, -mBalance));
    const double right = Gain(mVolume) * Gain(std::min<LONG>(0, mBalance));
    if (left < 1.0 || right < 1.0)
    {
        const int channels = mFormat.nChannels;
        if (mFormat.wBitsPerSample == 16)
        {
            auto* values = reinterpret_cast<int16_t*>(free->data.data());
            for (size_t i = 0; i < free->data.size() / 2; ++i)
                values[i] = int16_t(double(values[i]) * (channels == 2 && i % 2 ? right : left));
        }
        else
        {
            auto* values = reinterpret_cast<uint8_t*>(free->data.data());
            for (size_t i = 0; i < free->data.size(); ++i)
                values[i] = uint8_t(
                    128 + int(double(int(values[i]) - 128) * (channels == 2 && i % 2 ? right : left)));
        }
    }

    free->header = WAVEHDR{};
    free->header.lpData = free->data.data();
    free->header.dwBufferLength = DWORD(free->data.size());
    if (waveOutPrepareHeader(mDevice, &free->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return S_OK;
    free->queued = true;
    mQueued += LONGLONG(length) * UNITS / mFormat.nAvgBytesPerSec;
    if (waveOutWrite(mDevice, &free->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
    {
        free->queued = false;
        mQueued -= LONGLONG(length) * UNITS / mFormat.nAvgBytesPerSec;
        return S_OK;
    }
    lock.unlock();
    WaitForDevice(kAhead);
    return S_OK;
}

HRESULT CAudioRenderer::EndOfStream()
{
    // The stream has ended once its sound has played.
    WaitForDevice(0);
    return CBaseRenderer::EndOfStream();
}

HRESULT CAudioRenderer::BeginFlush()
{
    Interrupt(true);
    return CBaseRenderer::BeginFlush();
}

HRESULT CAudioRenderer::EndFlush()
{
    Interrupt(false);
    return CBaseRenderer::EndFlush();
}

STDMETHODIMP CAudioRenderer::Stop()
{
    Interrupt(true);
    return CBaseRenderer::Stop();
}

STDMETHODIMP CAudioRenderer::Pause()
{
    if (m_State == State_Stopped)
        Interrupt(false);
    return CBaseRenderer::Pause();
}

STDMETHODIMP CAudioRenderer::put_Volume(LONG volume)
{
    if (volume < -10000 || volume > 0)
        return E_INVALIDARG;
    mVolume = volume;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::get_Volume(LONG* volume)
{
    if (!volume)
        return E_POINTER;
    *volume = mVolume;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::put_Balance(LONG balance)
{
    if (balance < -10000 || balance > 10000)
        return E_INVALIDARG;
    mBalance = balance;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::get_Balance(LONG* balance)
{
    if (!balance)
        return E_POINTER;
    *balance = mBalance;
    return S_OK;
}
