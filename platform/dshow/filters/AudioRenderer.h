#pragma once

// The audio renderer ("Default DirectSound Device", CLSID_DSoundRender): plays PCM on the wave output
// (ALSA, or the real-time null device when there is no sound card) and is the graph's clock. While
// running, each sample is queued to the device at once; the queue is kept a short time ahead of the
// device, which paces the stream at the sound's real rate. The end of the stream is reported once what
// is queued has played. IBasicAudio sets the volume.
//
// With FELDANA_RENDER_NOTHING set in the environment no device is opened: samples are taken at their
// time on the clock instead. Internal to the dshow library.

#include "dshow/base/BaseRenderer.h"
#include "dshow/base/ReferenceClock.h"
#include "dshow/Control.h"
#include "dshow/filters/NoTypeInfo.h"
#include "win32/MmSystem.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <vector>

class CAudioRenderer : public CBaseRenderer, public CNoTypeInfo<IBasicAudio>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CAudioRenderer() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT GetSampleTimes(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // IBasicAudio: volume in hundredths of a decibel (-10000 to 0), balance likewise (-10000 to 10000).
    STDMETHODIMP put_Volume(LONG volume) override;
    STDMETHODIMP get_Volume(LONG* volume) override;
    STDMETHODIMP put_Balance(LONG balance) override;
    STDMETHODIMP get_Balance(LONG* balance) override;

private:
    struct SBlock
    {
        WAVEHDR header{};
        std::vector<char> data;
        bool queued = false;
    };

    CAudioRenderer(LPUNKNOWN outer, HRESULT* result);
    static void CALLBACK DeviceDone(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                    DWORD_PTR param2);
    void Interrupt(bool interrupted);
    // Waits until at most `ahead` of sound is queued, or the wait is interrupted.
    void WaitForDevice(REFERENCE_TIME ahead);
    void CloseDevice();

    const bool mPlay;
    CBaseReferenceClock* mClock = nullptr;

    std::mutex mDeviceLock;
    std::condition_variable mDeviceChanged;
    HWAVEOUT mDevice = nullptr;
    WAVEFORMATEX mFormat{};
    std::list<SBlock> mBlocks;
    REFERENCE_TIME mQueued = 0; // of sound in the device
    bool mInterrupted = false;
    std::atomic<LONG> mVolume{0};
    std::atomic<LONG> mBalance{0};
};
