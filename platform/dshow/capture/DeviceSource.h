#pragma once

// Capture devices as source filters: a V4L2 video device or an ALSA capture device read through
// libavdevice, with one output pin ("Capture") in the device's own format. An audio device also shows its
// input lines (the card's capture controls) as input pins that never connect; each answers
// IAMAudioInputMixer, which switches the line on and sets its level on the card's mixer. Internal to the
// library.

#include "dshow/base/Source.h"
#include "dshow/WriterInterfaces.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
class CDeviceSource;
class CMixerLines;

class CDeviceSourceStream : public CSourceStream
{
public:
    CDeviceSourceStream(CDeviceSource* filter, HRESULT* result);

    HRESULT GetMediaType(CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;
    HRESULT Inactive() override;
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

private:
    CDeviceSource* mCapture;
    LONGLONG mFirst = -1; // the device's time of the first packet of a run
};

// One input line of an audio device.
class CInputLinePin : public CBasePin, public IAMAudioInputMixer
{
public:
    CInputLinePin(CDeviceSource* filter, CCritSec* lock, HRESULT* result, const std::u16string& name,
                  std::shared_ptr<CMixerLines> mixer, int line);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType*) override { return VFW_E_TYPE_NOT_ACCEPTED; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

    STDMETHODIMP put_Enable(BOOL enable) override;
    STDMETHODIMP get_Enable(BOOL* enable) override;
    STDMETHODIMP put_Mono(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Mono(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MixLevel(double level) override;
    STDMETHODIMP get_MixLevel(double* level) override;
    STDMETHODIMP put_Pan(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Pan(double*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Loudness(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Loudness(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Treble(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Treble(double*) override { return E_NOTIMPL; }
    STDMETHODIMP get_TrebleRange(double*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Bass(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Bass(double*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BassRange(double*) override { return E_NOTIMPL; }

private:
    std::shared_ptr<CMixerLines> mMixer;
    int mLine;
};

class CDeviceSource : public CSource
{
public:
    // The device opened through libavdevice ("video4linux2" or "alsa"); null when it cannot be opened.
    // card: the ALSA card whose capture controls are the input lines ("" for none).
    static CDeviceSource* Create(const char* format, const std::string& url, const std::string& card,
                                 HRESULT* result);
    ~CDeviceSource() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

private:
    friend class CDeviceSourceStream;
    explicit CDeviceSource(HRESULT* result);
    HRESULT OpenDevice(const char* format, const std::string& url);

    AVFormatContext* mDevice = nullptr;
    int mStream = -1;
    CMediaType mType;
    LONG mBufferSize = 0;
    std::atomic<bool> mStopping{false};
    std::shared_ptr<CMixerLines> mMixer;
    std::vector<CInputLinePin*> mLines;
};
