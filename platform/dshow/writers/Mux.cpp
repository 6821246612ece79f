#include "dshow/writers/Mux.h"
#include "dshow/writers/Buffers.h"
#include "dshow/writers/PinNames.h"

#include "dshow/base/WideText.h"
#include "dshow/Events.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/Guids.h"

extern "C"
{
#include <libavcodec/codec_par.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

const LONG kBufferSize = 1 << 16;
const int kDvFrameBytes = 144000; // a 625-line frame, the larger of the two

const SMuxKind kAviMux = {&CLSID_AviDest,    "avi", true, true, u"Input", u"AVI Out", &MEDIATYPE_Stream,
                          &MEDIASUBTYPE_Avi, false, true, false};
const SMuxKind kWavMux = {&CLSID_OutsideWavMux, "wav", true,  false, u"In", u"Out", &MEDIATYPE_Stream,
                          &MEDIASUBTYPE_WAVE,   false, false, true};
const SMuxKind kOggMux = {&CLSID_OutsideOggMux, "ogg",      false, true,  u"Stream", u"Ogg Out",
                          &MEDIATYPE_Stream,    &GUID_NULL, false, false, false};
const SMuxKind kDvMux = {&CLSID_DVMux,       "dv", false, false, u"", u"Output", &MEDIATYPE_Interleaved,
                         &MEDIASUBTYPE_dvsd, true, false, false};

// The DV stream block of FORMAT_DvInfo: the audio and video auxiliary packs, left to the stream itself.
struct DVINFO
{
    DWORD dwDVAAuxSrc;
    DWORD dwDVAAuxCtl;
    DWORD dwDVAAuxSrc1;
    DWORD dwDVAAuxCtl1;
    DWORD dwDVVAuxSrc;
    DWORD dwDVVAuxCtl;
    DWORD dwDVReserved[2];
};

// What a DV Mux pin offers: DV video of 525 lines, or 48 kHz stereo PCM.
bool DvPinType(const GUID& major, CMediaType* type)
{
    if (major == MEDIATYPE_Audio)
        return UMediaFormats::MakePcmType(48000, 2, 16, type);
    FreeMediaType(*type);
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&MEDIASUBTYPE_dvsd);
    type->SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info)
        return false;
    std::memset(info, 0, sizeof *info);
    info->AvgTimePerFrame = 333667;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 720;
    info->bmiHeader.biHeight = 480;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biCompression = MAKEFOURCC('d', 'v', 's', 'd');
    info->bmiHeader.biSizeImage = 120000;
    type->SetSampleSize(120000);
    return true;
}

class CCodecParameters
{
public:
    CCodecParameters() : mParameters(avcodec_parameters_alloc()) {}
    ~CCodecParameters() { avcodec_parameters_free(&mParameters); }
    CCodecParameters(const CCodecParameters&) = delete;
    CCodecParameters& operator=(const CCodecParameters&) = delete;
    AVCodecParameters* Get() const { return mParameters; }

private:
    AVCodecParameters* mParameters;
};

} // namespace

// --- Input pins ---

CMuxInputPin::CMuxInputPin(CMux* mux, HRESULT* result, const std::u16string& name, const GUID& major)
    : CBaseInputPin("mux input", mux, &mux->mFilterLock, result, name.c_str()), mMux(mux), mMajor(major)
{
}

HRESULT CMuxInputPin::CheckMediaType(const CMediaType* type)
{
    if (mMajor != GUID_NULL && *type->Type() != mMajor)
        return VFW_E_TYPE_NOT_ACCEPTED;
    CCodecParameters parameters;
    if (!parameters.Get() || !UMediaFormats::ToCodecParameters(*type, parameters.Get()) ||
        !CMuxCore::Carries(mMux->mKind.format, parameters.Get()))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (mMajor == MEDIATYPE_Audio && mMux->mKind.frames)
    {
        // DV carries 16-bit stereo at the rates of its standard.
        const AVCodecParameters* p = parameters.Get();
        const int rate = p->sample_rate;
        if (p->ch_layout.nb_channels != 2 || (rate != 48000 && rate != 44100 && rate != 32000))
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CMuxInputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || mMajor == GUID_NULL)
        return VFW_S_NO_MORE_ITEMS;
    return DvPinType(mMajor, type) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMuxInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    if (SUCCEEDED(hr))
        mMux->OfferInput();
    return hr;
}

STDMETHODIMP CMuxInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    if (mStream < 0)
        return VFW_E_WRONG_STATE;
    const AM_SAMPLE2_PROPERTIES* props = SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const bool timed = (props->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    const bool stopped = (props->dwSampleFlags & AM_SAMPLE_STOPVALID) != 0;
    const REFERENCE_TIME start = timed ? std::max<REFERENCE_TIME>(props->tStart, 0) : -1;
    const REFERENCE_TIME stop = timed ? (stopped ? props->tStop : start) : -1;
    hr = mMux->mCore.Write(mStream, data, sample->GetActualDataLength(), start, stop,
                           (props->dwSampleFlags & AM_SAMPLE_SPLICEPOINT) != 0);
    if (FAILED(hr))
        mMux->Fail(hr);
    return hr;
}

STDMETHODIMP CMuxInputPin::EndOfStream()
{
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    if (mStream < 0)
        return S_OK;
    bool complete = false;
    hr = mMux->mCore.EndStream(mStream, &complete);
    if (FAILED(hr))
    {
        mMux->Fail(hr);
        return hr;
    }
    if (complete)
        mMux->mOutput->DeliverEndOfStream();
    return S_OK;
}

// --- Output pin ---

CMuxOutputPin::CMuxOutputPin(CMux* mux, HRESULT* result, LPCWSTR name)
    : CBaseOutputPin("mux output", mux, &mux->mFilterLock, result, name), mMux(mux)
{
}

STDMETHODIMP CMuxOutputPin::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return mMux->NonDelegatingQueryInterface(iid, object);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, object);
}

HRESULT CMuxOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    FreeMediaType(*type);
    type->InitMediaType();
    type->SetType(mMux->mKind.outputMajor);
    type->SetSubtype(mMux->mKind.outputSubtype);
    if (mMux->mKind.frames)
    {
        type->SetFormatType(&FORMAT_DvInfo);
        BYTE* block = type->AllocFormatBuffer(sizeof(DVINFO));
        if (!block)
            return E_OUTOFMEMORY;
        std::memset(block, 0, sizeof(DVINFO));
    }
    else
        type->SetFormatType(&FORMAT_None);
    type->SetVariableSize();
    return S_OK;
}

HRESULT CMuxOutputPin::CheckMediaType(const CMediaType* type)
{
    return *type->Type() == *mMux->mKind.outputMajor &&
                   (*type->Subtype() == *mMux->mKind.outputSubtype || *type->Subtype() == GUID_NULL)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMuxOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return SetBuffers(allocator, request, 4, mMux->mKind.frames ? kDvFrameBytes : kBufferSize);
}

// --- Filter ---

CMux::CMux(const SMuxKind& kind, LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("mux", outer, &mFilterLock, *kind.clsid, result), mKind(kind),
      mCore(kind.format, kind.seekable, kind.frames ? kDvFrameBytes : int(kBufferSize), kind.frames)
{
}

CUnknown* CMux::Create(const SMuxKind& kind, LPUNKNOWN outer, HRESULT* result)
{
    auto* mux = new (std::nothrow) CMux(kind, outer, result);
    if (!mux)
    {
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    HRESULT hr = S_OK;
    mux->mOutput = new (std::nothrow) CMuxOutputPin(mux, &hr, kind.output);
    if (!mux->mOutput)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
    {
        if (kind.frames)
        {
            hr = mux->AddInput(MEDIATYPE_Video);
            if (SUCCEEDED(hr))
                hr = mux->AddInput(MEDIATYPE_Audio);
        }
        else
            hr = mux->AddInput(GUID_NULL);
    }
    if (FAILED(hr))
    {
        delete mux;
        *result = hr;
        return nullptr;
    }
    return mux;
}

CUnknown* CALLBACK CMux::CreateAviMux(LPUNKNOWN outer, HRESULT* result)
{
    return Create(kAviMux, outer, result);
}

CUnknown* CALLBACK CMux::CreateDvMux(LPUNKNOWN outer, HRESULT* result)
{
    return Create(kDvMux, outer, result);
}

CUnknown* CALLBACK CMux::CreateWavMux(LPUNKNOWN outer, HRESULT* result)
{
    return Create(kWavMux, outer, result);
}

CUnknown* CALLBACK CMux::CreateOggMux(LPUNKNOWN outer, HRESULT* result)
{
    return Create(kOggMux, outer, result);
}

CMux::~CMux()
{
    mCore.Abandon();
    for (CMuxInputPin* pin : mInputs)
        delete pin;
    delete mOutput;
}

HRESULT CMux::AddInput(const GUID& major)
{
    std::u16string name = mKind.input;
    if (mKind.dynamicInputs)
        name = NumberedPinName(mKind.input, int(mInputs.size() + 1));
    else if (mKind.frames)
        name = major == MEDIATYPE_Video ? u"Video" : u"Audio";
    HRESULT hr = S_OK;
    auto* pin = new (std::nothrow) CMuxInputPin(this, &hr, name, major);
    if (!pin)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
    {
        delete pin;
        return hr;
    }
    mInputs.push_back(pin);
    IncrementPinVersion();
    return S_OK;
}

void CMux::OfferInput()
{
    if (!mKind.dynamicInputs)
        return;
    for (CMuxInputPin* pin : mInputs)
        if (!pin->IsConnected())
            return;
    AddInput(GUID_NULL);
}

STDMETHODIMP CMux::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (iid == IID_IConfigInterleaving && mKind.interleaving)
        return GetInterface(static_cast<IConfigInterleaving*>(this), object);
    if (iid == IID_IPassTime && mKind.passTime)
        return GetInterface(static_cast<IPassTime*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int CMux::GetPinCount()
{
    return int(mInputs.size()) + 1;
}

CBasePin* CMux::GetPin(int index)
{
    if (index == 0)
        return mOutput;
    return index > 0 && size_t(index) <= mInputs.size() ? mInputs[size_t(index - 1)] : nullptr;
}

STDMETHODIMP CMux::Pause()
{
    CAutoLock lock(&mFilterLock);
    if (m_State == State_Stopped)
    {
        // The streams of the file: the inputs connected now, in pin order.
        std::vector<std::unique_ptr<CCodecParameters>> parameters;
        std::vector<SMuxStream> streams;
        for (CMuxInputPin* pin : mInputs)
        {
            pin->SetStreamIndex(-1);
            if (!pin->IsConnected())
                continue;
            parameters.push_back(std::make_unique<CCodecParameters>());
            if (!parameters.back()->Get() ||
                !UMediaFormats::ToCodecParameters(pin->CurrentMediaType(), parameters.back()->Get()))
                return VFW_E_TYPE_NOT_ACCEPTED;
            pin->SetStreamIndex(int(streams.size()));
            const REFERENCE_TIME duration = UMediaFormats::FrameDurationOf(pin->CurrentMediaType());
            streams.push_back({parameters.back()->Get(), duration});
            if (pin->CurrentMediaType().majortype == MEDIATYPE_Video)
                mFrameDuration = duration > 0 ? duration : UNITS / 25;
        }
        mFrames = 0;
        mFailed = false;
        InterleavingMode mode;
        REFERENCE_TIME window;
        {
            CAutoLock settings(&mSettingsLock);
            mode = mMode;
            window = mInterleave;
        }
        if (!streams.empty())
        {
            HRESULT hr = mCore.Start(this, streams, mode != INTERLEAVE_NONE, window);
            if (FAILED(hr))
                return hr;
        }
        HRESULT hr = CBaseFilter::Pause();
        if (FAILED(hr))
            return hr;
        // Nothing will come: the output's stream ends at once.
        if (streams.empty() && mOutput->IsConnected())
            mOutput->DeliverEndOfStream();
        return hr;
    }
    return CBaseFilter::Pause();
}

STDMETHODIMP CMux::Stop()
{
    HRESULT hr = CBaseFilter::Stop();
    mCore.Abandon();
    return hr;
}

void CMux::Fail(HRESULT hr)
{
    if (!mFailed.exchange(true))
        NotifyEvent(EC_ERRORABORT, hr, 0);
}

HRESULT CMux::WriteBytes(LONGLONG position, const BYTE* data, LONG length)
{
    for (LONG done = 0; done < length;)
    {
        IMediaSample* sample = nullptr;
        HRESULT hr = mOutput->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        const LONG part = std::min(length - done, sample->GetSize());
        std::memcpy(buffer, data + done, size_t(part));
        sample->SetActualDataLength(part);
        REFERENCE_TIME start = position + done, stop = start + part;
        if (mKind.frames)
        {
            // A frame at a time: timed as the frame it is.
            start = mFrames * mFrameDuration;
            stop = start + mFrameDuration;
            ++mFrames;
        }
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        hr = mOutput->Deliver(sample);
        sample->Release();
        if (hr != S_OK)
            return FAILED(hr) ? hr : VFW_E_WRONG_STATE;
        done += part;
    }
    return S_OK;
}

REFERENCE_TIME CMux::WrittenTime()
{
    return mCore.WrittenTime();
}

std::vector<IPin*> CMux::UpstreamPins()
{
    CAutoLock lock(&mFilterLock);
    return ConnectedPeers(mInputs);
}

STDMETHODIMP CMux::put_Mode(InterleavingMode mode)
{
    if (mode < INTERLEAVE_NONE || mode > INTERLEAVE_NONE_BUFFERED)
        return E_INVALIDARG;
    CAutoLock settings(&mSettingsLock);
    mMode = mode;
    return S_OK;
}

STDMETHODIMP CMux::get_Mode(InterleavingMode* mode)
{
    if (!mode)
        return E_POINTER;
    CAutoLock settings(&mSettingsLock);
    *mode = mMode;
    return S_OK;
}

STDMETHODIMP CMux::put_Interleaving(const REFERENCE_TIME* interleave, const REFERENCE_TIME* preroll)
{
    if ((interleave && *interleave <= 0) || (preroll && *preroll < 0))
        return E_INVALIDARG;
    CAutoLock settings(&mSettingsLock);
    if (interleave)
        mInterleave = *interleave;
    if (preroll)
        mPreroll = *preroll;
    return S_OK;
}

STDMETHODIMP CMux::get_Interleaving(REFERENCE_TIME* interleave, REFERENCE_TIME* preroll)
{
    if (!interleave || !preroll)
        return E_POINTER;
    CAutoLock settings(&mSettingsLock);
    *interleave = mInterleave;
    *preroll = mPreroll;
    return S_OK;
}

STDMETHODIMP CMux::GetPassTime(double* seconds)
{
    if (!seconds)
        return E_POINTER;
    *seconds = double(WrittenTime()) / UNITS;
    return S_OK;
}
