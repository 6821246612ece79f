#pragma once

// A video compressor of the compressor category, as a codec driver behaves behind its filter: uncompressed
// pictures in ("Input"), one compressed picture out for each ("Output"), the output type known once the
// input is connected. The filter answers IAMVfwCompressDialogs (its own settings and about dialogs, and its
// settings as a state blob), the output pin IAMVideoCompression (quality, key-frame rate). Settings take
// effect when the graph next starts streaming. Internal to the library.

#include "dshow/base/TransformFilter.h"
#include "dshow/WriterInterfaces.h"
#include "dshow/writers/Compressors.h"
#include "dshow/writers/Encoders.h"

#include <mutex>

class CIcmCompressor;

class CIcmOutputPin : public CTransformOutputPin, public IAMVideoCompression
{
public:
    CIcmOutputPin(const char* name, CIcmCompressor* filter, HRESULT* result, LPCWSTR pinName);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP put_KeyFrameRate(LONG keyFrameRate) override;
    STDMETHODIMP get_KeyFrameRate(LONG* keyFrameRate) override;
    STDMETHODIMP put_PFramesPerKeyFrame(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_PFramesPerKeyFrame(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Quality(double quality) override;
    STDMETHODIMP get_Quality(double* quality) override;
    STDMETHODIMP put_WindowSize(DWORDLONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowSize(DWORDLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInfo(WCHAR* version, int* versionSize, LPWSTR description, int* descriptionSize,
                         LONG* defaultKeyFrameRate, LONG* defaultPFramesPerKey, double* defaultQuality,
                         LONG* capabilities) override;
    STDMETHODIMP OverrideKeyFrame(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP OverrideFrameSize(LONG, LONG) override { return E_NOTIMPL; }

private:
    CIcmCompressor* mCompressor;
};

// The settings a compressor keeps, and the layout of its state blob.
struct SIcmState
{
    DWORD tag;         // 'FVCS'
    DWORD size;        // of this record
    DWORD quality;     // 0 to 10000
    LONG keyFrameRate; // 0: every picture a key frame for the intra codecs, else at most this many apart
};

class CIcmCompressor : public CTransformFilter, public IAMVfwCompressDialogs
{
public:
    static CIcmCompressor* Create(const SVideoCodec* codec, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckConnect(PIN_DIRECTION direction, IPin* pin) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

    // IAMVfwCompressDialogs.
    STDMETHODIMP ShowDialog(int dialog, HWND window) override;
    STDMETHODIMP GetState(LPVOID state, int* size) override;
    STDMETHODIMP SetState(LPVOID state, int size) override;
    STDMETHODIMP SendDriverMessage(int, LONG, LONG) override { return E_NOTIMPL; }

    const SVideoCodec* Codec() const { return mCodec; }
    static const double kDefaultQuality;
    static const LONG kDefaultKeyFrameRate;

private:
    friend class CIcmOutputPin;
    CIcmCompressor(const SVideoCodec* codec, HRESULT* result);
    BOOL CreatePins() override;

    SVideoEncoding Settings(LONG width, LONG height) const;
    // The pictures of the type go to the encoder without a conversion.
    bool TakesAsItIs(const AM_MEDIA_TYPE& type) const;
    HRESULT Deliver(CPacketList& packets);

    const SVideoCodec* mCodec;
    std::mutex mSettingsLock;
    double mQuality = kDefaultQuality;
    LONG mKeyFrameRate = kDefaultKeyFrameRate;

    // Of the pictures the upstream pin offers, those the encoder takes as they are are taken when there
    // are any: a conversion less. Set while the input connects.
    bool mUpstreamOffersNative = false;

    CVideoEncoder mEncoder; // under the streaming lock while streaming
    CMediaType mOutputType; // once the input is connected
    int64_t mLastPts = -1;
};

// The compressors' own dialogs (modal, through the UI layer). True when the user confirmed.
class UCompressorDialogs
{
public:
    static bool Settings(HWND parent, const char16_t* name, double* quality, LONG* keyFrameRate,
                         bool keyFrames);
    static void About(HWND parent, const char16_t* name, const char* encoder);
};
