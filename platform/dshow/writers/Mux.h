#pragma once

// The muxes: AVI Mux, DV Mux, and the WAV and OGG muxes of other makers, each one of FFmpeg's muxers
// behind the pins. The output pin hands the file's bytes downstream as a byte stream (MEDIATYPE_Stream),
// each sample timed by its position in the file, so that a file writer puts them where they belong, also
// when the muxer goes back to patch its header; DV Mux hands out whole DV frames (MEDIATYPE_Interleaved)
// instead, timed as frames. AVI Mux and the OGG mux make a new input pin whenever the last one connects.
//
// The filter answers IMediaSeeking (the time written so far), also through its output pin; AVI Mux also
// IConfigInterleaving, the WAV mux IPassTime. The streams are those connected when the filter leaves the
// stopped state; the file ends when every one of them has ended. Internal to the library.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/WriterInterfaces.h"
#include "dshow/writers/MuxCore.h"
#include "dshow/writers/WrittenSeeking.h"

#include <vector>

class CMux;

struct SMuxKind
{
    const CLSID* clsid;
    const char* format; // FFmpeg's muxer
    bool seekable;
    bool dynamicInputs;     // a new input pin whenever the last connects
    const char16_t* input;  // the input pins' name: numbered " 01", " 02", ... when dynamic
    const char16_t* output; // the output pin's name
    const GUID* outputMajor;
    const GUID* outputSubtype;
    bool frames;       // whole frames out (DV) instead of a byte stream
    bool interleaving; // answers IConfigInterleaving
    bool passTime;     // answers IPassTime
};

class CMuxInputPin : public CBaseInputPin
{
public:
    // major: the one major type the pin takes (GUID_NULL: any the container carries).
    CMuxInputPin(CMux* mux, HRESULT* result, const std::u16string& name, const GUID& major);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    int StreamIndex() const { return mStream; }
    void SetStreamIndex(int stream) { mStream = stream; }

private:
    CMux* mMux;
    const GUID mMajor;
    int mStream = -1;
};

class CMuxOutputPin : public CBaseOutputPin
{
public:
    CMuxOutputPin(CMux* mux, HRESULT* result, LPCWSTR name);

    DECLARE_IUNKNOWN
    // Also the filter's IMediaSeeking, for the file writer that passes seeking upstream.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

private:
    CMux* mMux;
};

class CMux : public CBaseFilter,
             public CWrittenSeeking,
             public IConfigInterleaving,
             public IPassTime,
             IMuxOutput
{
public:
    static CUnknown* CALLBACK CreateAviMux(LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateDvMux(LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateWavMux(LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateOggMux(LPUNKNOWN outer, HRESULT* result);
    ~CMux() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // IConfigInterleaving. INTERLEAVE_NONE writes each sample as it comes; the other modes interleave.
    STDMETHODIMP put_Mode(InterleavingMode mode) override;
    STDMETHODIMP get_Mode(InterleavingMode* mode) override;
    STDMETHODIMP put_Interleaving(const REFERENCE_TIME* interleave, const REFERENCE_TIME* preroll) override;
    STDMETHODIMP get_Interleaving(REFERENCE_TIME* interleave, REFERENCE_TIME* preroll) override;

    // IPassTime: the written time in seconds.
    STDMETHODIMP GetPassTime(double* seconds) override;

    const SMuxKind& Kind() const { return mKind; }

private:
    friend class CMuxInputPin;
    friend class CMuxOutputPin;
    CMux(const SMuxKind& kind, LPUNKNOWN outer, HRESULT* result);
    static CUnknown* Create(const SMuxKind& kind, LPUNKNOWN outer, HRESULT* result);

    HRESULT AddInput(const GUID& major);
    // A dynamic mux's new pin once every input is connected; under the filter lock.
    void OfferInput();
    void Fail(HRESULT hr);

    REFERENCE_TIME WrittenTime() override;
    std::vector<IPin*> UpstreamPins() override;
    HRESULT WriteBytes(LONGLONG position, const BYTE* data, LONG length) override;

    const SMuxKind& mKind;
    CCritSec mFilterLock;
    std::vector<CMuxInputPin*> mInputs;
    CMuxOutputPin* mOutput = nullptr;
    CMuxCore mCore;
    CCritSec mSettingsLock;
    InterleavingMode mMode = INTERLEAVE_FULL;
    REFERENCE_TIME mInterleave = UNITS;
    REFERENCE_TIME mPreroll = 0;
    // Streaming, under the core's lock (WriteBytes runs inside the core).
    LONGLONG mFrames = 0;
    REFERENCE_TIME mFrameDuration = 0;
    std::atomic<bool> mFailed{false};
};
