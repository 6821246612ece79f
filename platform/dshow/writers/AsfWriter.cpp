#include "dshow/writers/AsfWriter.h"
#include "dshow/writers/PinNames.h"

#include "dshow/base/WideText.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/Guids.h"
#include "wmf/WmSdk.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <memory>
#include <new>

namespace
{

const AVRational kUnits{1, int(UNITS)};

// FFmpeg's encoder of a profile's compressed type.
const char* EncoderOf(const CMediaType& type)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    const AVCodec* codec = nullptr;
    if (parameters && UMediaFormats::ToCodecParameters(type, parameters))
        codec = avcodec_find_encoder(parameters->codec_id);
    avcodec_parameters_free(&parameters);
    return codec ? codec->name : nullptr;
}

HRESULT ReadStream(IWMStreamConfig* config, SAsfStream& stream)
{
    GUID kind = GUID_NULL;
    HRESULT hr = config->GetStreamType(&kind);
    if (FAILED(hr))
        return hr;
    stream.video = kind == WMMEDIATYPE_Video;
    config->GetBitrate(&stream.bitrate);
    IWMMediaProps* props = nullptr;
    hr = config->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props));
    if (FAILED(hr))
        return hr;
    DWORD size = 0;
    hr = props->GetMediaType(nullptr, &size);
    std::vector<BYTE> buffer(std::max<DWORD>(size, sizeof(WM_MEDIA_TYPE)));
    if (SUCCEEDED(hr))
        hr = props->GetMediaType(reinterpret_cast<WM_MEDIA_TYPE*>(buffer.data()), &size);
    if (SUCCEEDED(hr))
    {
        // The format block follows the record in the same buffer.
        stream.type = *reinterpret_cast<const AM_MEDIA_TYPE*>(buffer.data());
        if (stream.type.majortype != kind)
            hr = VFW_E_INVALIDMEDIATYPE;
    }
    IWMVideoMediaProps* video = nullptr;
    if (SUCCEEDED(hr) && stream.video &&
        SUCCEEDED(props->QueryInterface(IID_IWMVideoMediaProps, reinterpret_cast<void**>(&video))))
    {
        video->GetMaxKeyFrameSpacing(&stream.keyFrameSpacing);
        video->Release();
    }
    props->Release();
    return hr;
}

} // namespace

// --- Input pins ---

CAsfInputPin::CAsfInputPin(CAsfWriter* writer, HRESULT* result, const std::u16string& name, SAsfStream stream)
    : CBaseInputPin("asf writer input", writer, &writer->mFilterLock, result, name.c_str()), mWriter(writer),
      mStream(std::move(stream))
{
}

HRESULT CAsfInputPin::CheckMediaType(const CMediaType* type)
{
    if (mStream.video)
        return *type->Type() == MEDIATYPE_Video && UMediaFormats::VideoFormatOf(*type)
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    return *type->Type() == MEDIATYPE_Audio && UMediaFormats::PcmSampleFormatOf(*type) != AV_SAMPLE_FMT_NONE
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAsfInputPin::Open()
{
    mLastFrame = -1;
    mTimed = false;
    mOrigin = 0;
    const char* encoder = EncoderOf(mStream.type);
    if (!encoder)
        return VFW_E_NO_DECOMPRESSOR;
    if (mStream.video)
    {
        const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(mStream.type);
        if (!header)
            return VFW_E_INVALIDMEDIATYPE;
        SVideoEncoding settings;
        settings.encoder = encoder;
        settings.width = header->biWidth;
        settings.height = std::abs(header->biHeight);
        settings.frameDuration = UMediaFormats::FrameDurationOf(mStream.type);
        settings.fourcc = header->biCompression;
        settings.bitrate = mStream.bitrate;
        if (settings.frameDuration > 0 && mStream.keyFrameSpacing > 0)
            settings.keyFrameRate =
                LONG(std::max<LONGLONG>(mStream.keyFrameSpacing / settings.frameDuration, 1));
        return mVideo.Open(settings, CurrentMediaType());
    }
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(mStream.type);
    if (!wave)
        return VFW_E_INVALIDMEDIATYPE;
    SAudioEncoding settings;
    settings.encoder = encoder;
    settings.rate = wave->nSamplesPerSec;
    settings.channels = wave->nChannels;
    settings.bitrate = mStream.bitrate ? mStream.bitrate : wave->nAvgBytesPerSec * 8;
    settings.bits = wave->wBitsPerSample;
    return mAudio.Open(settings, &CurrentMediaType());
}

STDMETHODIMP CAsfInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    const AM_SAMPLE2_PROPERTIES* props = SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return S_OK;
    const bool timed = (props->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::lock_guard<std::mutex> guard(mStreamingLock);
    if (mIndex < 0)
        return VFW_E_WRONG_STATE;
    CPacketList packets;
    if (mStream.video)
    {
        // The profile's frame rate: a picture is the frame its time falls on.
        const REFERENCE_TIME duration = mVideo.FrameDuration();
        const int64_t frame =
            timed ? (std::max<REFERENCE_TIME>(props->tStart, 0) + duration / 2) / duration : mLastFrame + 1;
        if (frame <= mLastFrame)
            return S_OK;
        mLastFrame = frame;
        hr = mVideo.Encode(data, sample->GetActualDataLength(), frame, packets);
    }
    else
    {
        if (!mTimed && timed)
        {
            mTimed = true;
            mOrigin = std::max<REFERENCE_TIME>(props->tStart, 0);
        }
        hr = mAudio.Encode(data, sample->GetActualDataLength(), packets);
    }
    if (SUCCEEDED(hr))
        hr = Write(packets);
    if (FAILED(hr))
        mWriter->Fail(hr);
    return hr;
}

HRESULT CAsfInputPin::Write(CPacketList& packets)
{
    AVCodecContext* context = mStream.video ? mVideo.Context() : mAudio.Context();
    const REFERENCE_TIME origin = mStream.video ? 0 : mOrigin;
    for (AVPacket* packet : packets.Items())
    {
        const REFERENCE_TIME start =
            std::max<REFERENCE_TIME>(origin + av_rescale_q(packet->pts, context->time_base, kUnits), 0);
        const REFERENCE_TIME length = packet->duration > 0
                                          ? av_rescale_q(packet->duration, context->time_base, kUnits)
                                      : mStream.video ? mVideo.FrameDuration()
                                                      : 0;
        HRESULT hr = mWriter->mCore.Write(mIndex, packet->data, packet->size, start, start + length,
                                          (packet->flags & AV_PKT_FLAG_KEY) != 0);
        if (FAILED(hr))
            return hr;
    }
    packets.Clear();
    return S_OK;
}

HRESULT CAsfInputPin::EndStream()
{
    CPacketList packets;
    HRESULT hr = mStream.video ? mVideo.Flush(packets) : mAudio.Flush(packets);
    if (SUCCEEDED(hr))
        hr = Write(packets);
    bool complete = false;
    if (SUCCEEDED(hr))
        hr = mWriter->mCore.EndStream(mIndex, &complete);
    if (FAILED(hr))
        return hr;
    return complete ? S_OK : S_FALSE;
}

STDMETHODIMP CAsfInputPin::EndOfStream()
{
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    {
        std::lock_guard<std::mutex> guard(mStreamingLock);
        if (mIndex < 0)
            return S_OK;
        hr = EndStream();
    }
    if (FAILED(hr))
    {
        mWriter->Fail(hr);
        return hr;
    }
    return hr == S_OK ? mWriter->Finish() : S_OK;
}

// --- Filter ---

CAsfWriter::CAsfWriter(LPUNKNOWN outer, HRESULT* result)
    : CBaseFilter("asf writer", outer, &mFilterLock, CLSID_WMAsfWriter, result),
      CFileSink(this, &mFilterLock), mCore("asf", true)
{
}

CUnknown* CALLBACK CAsfWriter::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* writer = new (std::nothrow) CAsfWriter(outer, result);
    if (!writer && result)
        *result = E_OUTOFMEMORY;
    return writer;
}

CAsfWriter::~CAsfWriter()
{
    mCore.Abandon();
    for (CAsfInputPin* pin : mInputs)
        delete pin;
    if (mProfile)
        mProfile->Release();
}

STDMETHODIMP CAsfWriter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), object);
    if (iid == IID_IFileSinkFilter2)
        return GetInterface(static_cast<IFileSinkFilter2*>(this), object);
    if (iid == IID_IConfigAsfWriter)
        return GetInterface(static_cast<IConfigAsfWriter*>(this), object);
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int CAsfWriter::GetPinCount()
{
    return int(mInputs.size());
}

CBasePin* CAsfWriter::GetPin(int index)
{
    return index >= 0 && size_t(index) < mInputs.size() ? mInputs[size_t(index)] : nullptr;
}

STDMETHODIMP CAsfWriter::ConfigureFilterUsingProfile(IWMProfile* profile)
{
    if (!profile)
        return E_POINTER;
    CAutoLock lock(&mFilterLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    for (CAsfInputPin* pin : mInputs)
        if (pin->IsConnected())
            return VFW_E_ALREADY_CONNECTED;

    DWORD count = 0;
    HRESULT hr = profile->GetStreamCount(&count);
    if (FAILED(hr))
        return hr;
    std::vector<SAsfStream> streams;
    for (DWORD i = 0; i < count; ++i)
    {
        IWMStreamConfig* config = nullptr;
        hr = profile->GetStream(i, &config);
        if (FAILED(hr))
            return hr;
        SAsfStream stream;
        hr = ReadStream(config, stream);
        config->Release();
        if (FAILED(hr))
            return hr;
        if (!EncoderOf(stream.type))
            return VFW_E_NO_DECOMPRESSOR; // a codec this machine cannot encode
        streams.push_back(std::move(stream));
    }

    std::vector<CAsfInputPin*> pins;
    int videos = 0, audios = 0;
    for (SAsfStream& stream : streams)
    {
        const std::u16string name = NumberedPinName(stream.video ? u"Video Input" : u"Audio Input",
                                                    stream.video ? ++videos : ++audios);
        auto* pin = new (std::nothrow) CAsfInputPin(this, &hr, name, std::move(stream));
        if (!pin || FAILED(hr))
        {
            delete pin;
            for (CAsfInputPin* made : pins)
                delete made;
            return pin ? hr : E_OUTOFMEMORY;
        }
        pins.push_back(pin);
    }
    for (CAsfInputPin* pin : mInputs)
        delete pin;
    mInputs = std::move(pins);
    IncrementPinVersion();
    profile->AddRef();
    if (mProfile)
        mProfile->Release();
    mProfile = profile;
    return S_OK;
}

STDMETHODIMP CAsfWriter::GetCurrentProfile(IWMProfile** profile)
{
    if (!profile)
        return E_POINTER;
    CAutoLock lock(&mFilterLock);
    *profile = mProfile;
    if (!mProfile)
        return E_FAIL;
    mProfile->AddRef();
    return S_OK;
}

STDMETHODIMP CAsfWriter::SetIndexMode(BOOL indexFile)
{
    CAutoLock lock(&mFilterLock);
    mIndex = indexFile;
    return S_OK;
}

STDMETHODIMP CAsfWriter::GetIndexMode(BOOL* indexFile)
{
    if (!indexFile)
        return E_POINTER;
    CAutoLock lock(&mFilterLock);
    *indexFile = mIndex;
    return S_OK;
}

STDMETHODIMP CAsfWriter::Pause()
{
    CAutoLock lock(&mFilterLock);
    if (m_State != State_Stopped)
        return CBaseFilter::Pause();
    if (Path().empty())
        return E_FAIL; // no file name set
    std::vector<AVCodecParameters*> parameters;
    std::vector<SMuxStream> streams;
    HRESULT hr = S_OK;
    for (CAsfInputPin* pin : mInputs)
    {
        std::lock_guard<std::mutex> guard(pin->mStreamingLock);
        pin->mIndex = -1;
        if (!pin->IsConnected())
            continue;
        hr = pin->Open();
        if (FAILED(hr))
            break;
        AVCodecContext* context = pin->mStream.video ? pin->mVideo.Context() : pin->mAudio.Context();
        AVCodecParameters* stream = avcodec_parameters_alloc();
        if (!stream || avcodec_parameters_from_context(stream, context) < 0)
        {
            avcodec_parameters_free(&stream);
            hr = E_OUTOFMEMORY;
            break;
        }
        parameters.push_back(stream);
        pin->mIndex = int(streams.size());
        streams.push_back({stream, pin->mStream.video ? pin->mVideo.FrameDuration() : 0});
    }
    if (SUCCEEDED(hr) && streams.empty())
        hr = VFW_E_NOT_CONNECTED;
    if (SUCCEEDED(hr))
    {
        std::lock_guard<std::mutex> guard(mFileLock);
        mError = S_OK;
        hr = mFile.Open(Path());
    }
    if (SUCCEEDED(hr))
        hr = mCore.Start(this, streams, true);
    for (AVCodecParameters* stream : parameters)
        avcodec_parameters_free(&stream);
    if (SUCCEEDED(hr))
        hr = CBaseFilter::Pause();
    if (FAILED(hr))
    {
        mCore.Abandon();
        std::lock_guard<std::mutex> guard(mFileLock);
        mFile.Abandon();
    }
    return hr;
}

STDMETHODIMP CAsfWriter::Stop()
{
    HRESULT hr = CBaseFilter::Stop();
    // New samples are refused now; the ones being encoded finish first.
    for (CAsfInputPin* pin : mInputs)
    {
        std::lock_guard<std::mutex> guard(pin->mStreamingLock);
        pin->mIndex = -1;
        pin->mVideo.Close();
        pin->mAudio.Close();
    }
    mCore.Abandon();
    {
        std::lock_guard<std::mutex> guard(mFileLock);
        mFile.Abandon();
    }
    mCompletion.Reset();
    return hr;
}

STDMETHODIMP CAsfWriter::Run(REFERENCE_TIME start)
{
    HRESULT hr = CBaseFilter::Run(start);
    if (SUCCEEDED(hr))
        mCompletion.Report(false);
    return hr;
}

HRESULT CAsfWriter::Finish()
{
    HRESULT hr;
    {
        std::lock_guard<std::mutex> guard(mFileLock);
        hr = FAILED(mError) ? mError : mFile.Finish();
    }
    if (FAILED(hr))
    {
        Fail(hr);
        return hr;
    }
    mCompletion.Report(true);
    return S_OK;
}

void CAsfWriter::Fail(HRESULT hr)
{
    {
        std::lock_guard<std::mutex> guard(mFileLock);
        if (FAILED(mError))
            return;
        mError = hr;
        mFile.Abandon();
    }
    NotifyEvent(EC_ERRORABORT, hr, 0);
}

HRESULT CAsfWriter::WriteBytes(LONGLONG position, const BYTE* data, LONG length)
{
    std::lock_guard<std::mutex> guard(mFileLock);
    if (FAILED(mError))
        return mError;
    return mFile.WriteAt(position, data, length);
}

REFERENCE_TIME CAsfWriter::WrittenTime()
{
    return mCore.WrittenTime();
}

std::vector<IPin*> CAsfWriter::UpstreamPins()
{
    CAutoLock lock(&mFilterLock);
    return ConnectedPeers(mInputs);
}
