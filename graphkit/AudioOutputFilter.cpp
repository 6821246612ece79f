#include "graphkit/AudioOutputFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DecoderFilter.h"
#include "graphkit/EncoderFilter.h"
#include "graphkit/FileSinkFilter.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/MultiplexerFilter.h"
#include "graphkit/VideoScalerWrapper.h"
#include "graphkit/WmvWriterFilter.h"

#include "dshow/base/MediaType.h"

using graphkit::MakeCreated;
using graphkit::ReleaseAndDelete;

CAudioOutputFilter::CAudioOutputFilter(CDirectShowGraph* graph)
    : CFileOutputFilter(graph),
      mAcmConverter(UFilterUtils::CreateAudioDecoder(graph, AudioTypeAcmConverter, 0))
{
    mAcmConverter->SetName("Acm Converter");
}

CAudioOutputFilter::~CAudioOutputFilter()
{
    CAudioOutputFilter::Release();
    delete mAcmConverter;
}

void CAudioOutputFilter::Release()
{
    CFileOutputFilter::Release();
    ReleaseAndDelete(mPreviewRenderer);
    ReleaseAndDelete(mPreviewScaler);
    mAcmConverter->Release();
}

void CAudioOutputFilter::Disconnect()
{
    CFileOutputFilter::Disconnect();
    mAcmConverter->GetInputPin()->Disconnect();
    if (mPreviewRenderer)
        mPreviewRenderer->GetInputPin()->Disconnect();
    if (mPreviewScaler)
        mPreviewScaler->GetInputPin()->Disconnect();
}

bool CAudioOutputFilter::FindAudioFormat(CFilterPin* pin, ULONG rate, bool checkBitrate, CMediaType& found)
{
    const bool anyBits = mBitsPerSample != 8 && mBitsPerSample != 16;
    return graphkit::AnyMediaType(pin ? pin->GetPin() : nullptr,
                                  [&](AM_MEDIA_TYPE& type)
                                  {
                                      if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat ||
                                          type.cbFormat < sizeof(WAVEFORMATEX) - sizeof(WORD))
                                          return false;
                                      auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
                                      if (wave->nSamplesPerSec != rate || wave->nChannels != mChannelCount ||
                                          (!anyBits && wave->wBitsPerSample != mBitsPerSample))
                                          return false;
                                      // A wanted bitrate of 0 asks for none in particular.
                                      if (checkBitrate && mBitrate != 0 && wave->nAvgBytesPerSec != 0 &&
                                          ULONG(wave->nAvgBytesPerSec) * 8 != mBitrate)
                                          return false;
                                      found = type;
                                      return true;
                                  });
}

bool CAudioOutputFilter::FindWantedAudioFormat(CFilterPin* pin, bool checkBitrate, bool exactRate,
                                               CMediaType& found)
{
    if (mUseOriginal)
        return false;
    for (ULONG k = 1; k <= (exactRate ? 1u : 12u); ++k)
        if ((k - 1) * mSampleRate <= 96000 && FindAudioFormat(pin, k * mSampleRate, checkBitrate, found))
            return true;
    return false;
}

bool CAudioOutputFilter::ConnectWanted(CFilterPin* input, CFilterPin* output, bool checkBitrate,
                                       bool exactRate)
{
    CMediaType wanted;
    const bool found = FindWantedAudioFormat(output, checkBitrate, exactRate, wanted);
    return input->Connect(output, found ? &wanted : nullptr);
}

CFilterPin* CAudioOutputFilter::InsertAudioConverter(CFilterPin* pin)
{
    CMediaType wanted;
    if (!pin || FindWantedAudioFormat(pin, false, true, wanted))
        return pin;
    if (mAcmConverter->Create() && pin->Connect(mAcmConverter->GetInputPin(), nullptr))
        return mAcmConverter->GetOutputPin();
    return pin;
}

CFilterPin* CAudioOutputFilter::PrepareAudio(CFilterPin* pin)
{
    return InsertAudioConverter(pin);
}

bool CAudioOutputFilter::ConnectAudio(CFilterPin* pin)
{
    if (!pin)
        return false;
    if (!mAudioEncoder)
        return mMultiplexer && ConnectWanted(mMultiplexer->GetAudioInPin(), pin, false, true);
    const bool encoded = ConnectWanted(mAudioEncoder->GetInputPin(), pin, false, false);
    if (!encoded || !mMultiplexer)
        return encoded;
    return ConnectWanted(mMultiplexer->GetAudioInPin(), mAudioEncoder->GetOutputPin(), true, true);
}

bool CAudioOutputFilter::ConnectWriter()
{
    if (!mWriter)
        return false;
    if (mMultiplexer)
        return mWriter->GetInputPin()->Connect(mMultiplexer->GetOutputPin(), nullptr);
    if (mAudioEncoder)
        return ConnectWanted(mWriter->GetInputPin(), mAudioEncoder->GetOutputPin(), true, true);
    return false;
}

void CAudioOutputFilter::PreviewVideo(CFilterPin* video)
{
    if (!video || !mRenderVideo || !MakeCreated(mPreviewRenderer, mGraph, "Video Renderer"))
        return;
    if (video->Connect(mPreviewRenderer->GetInputPin(), nullptr))
        return;
    if (MakeCreated(mPreviewScaler, mGraph, "Video Scaler") &&
        video->Connect(mPreviewScaler->GetInputPin(), nullptr))
        mPreviewScaler->GetOutputPin()->Connect(mPreviewRenderer->GetInputPin(), nullptr);
}

bool CAudioOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    PreviewVideo(video);
    if (mUseOriginal && ConnectAudio(audio))
        return ConnectWriter();
    return ConnectAudio(PrepareAudio(audio)) && ConnectWriter();
}

void CAudioOutputFilter::MakeAviChain(EAudioType audioType)
{
    if (!mAudioEncoder)
        mAudioEncoder = UFilterUtils::CreateAudioEncoder(mGraph, audioType, 0);
    if (!mMultiplexer)
        mMultiplexer = new CAviMuxFilter(mGraph, "Avi Mux");
    if (!mWriter)
        mWriter = new CFileWriterFilter(mGraph, "File Writer");
}

bool CAviAudioOutputFilter::MakeFilters()
{
    MakeAviChain(mAudioType);
    return true;
}

bool CAviAudioOutputFilter::GetPosition(double& seconds)
{
    return mMultiplexer && mMultiplexer->GetPosition(seconds);
}

bool CMp3OutputFilter::MakeFilters()
{
    if (!mAudioEncoder)
        mAudioEncoder = new CMp3Encoder(mGraph, "MP3 Encoder");
    if (!mWriter)
        mWriter = new CFileSinkFilter(mGraph, "File Writer");
    return true;
}

bool CMp3OutputFilter::GetPosition(double& seconds)
{
    return mWriter && mWriter->GetPassTime(seconds);
}

bool CWmvAudioOutputFilter::MakeFilters()
{
    if (!mWriter)
    {
        auto* writer = new CWmvWriterFilter(mGraph, "WMV Writer");
        writer->SetVideo(false);
        writer->SetAudio(true);
        mWriter = writer;
    }
    static_cast<CWmvWriterFilter*>(mWriter)->SetProfile(mProfileName);
    return true;
}

bool CWmvAudioOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    const bool connected = audio && audio->Connect(mWriter->GetInputPin(), nullptr);
    PreviewVideo(video);
    return connected;
}

bool CWmvAudioOutputFilter::GetPosition(double& seconds)
{
    return mWriter && mWriter->GetPosition(seconds);
}

bool CWavOutputFilter::MakeFilters()
{
    if (!mMultiplexer)
        mMultiplexer = new CWavMuxFilter(mGraph, "Wav Mux");
    if (!mWriter)
        mWriter = new CFileWriterFilter(mGraph, "File Writer");
    return true;
}

bool CWavOutputFilter::GetPosition(double& seconds)
{
    return mMultiplexer && mMultiplexer->GetPassTime(seconds);
}

bool COggOutputFilter::MakeFilters()
{
    if (!mAudioEncoder)
        mAudioEncoder = new COggVorbisEncoder(mGraph, "OGG Vorbis Encoder");
    if (!mMultiplexer)
        mMultiplexer = new COggMuxFilter(mGraph, "Ogg Mux");
    if (!mWriter)
        mWriter = new CFileSinkFilter(mGraph, "File Writer");
    return true;
}

bool COggOutputFilter::GetPosition(double& seconds)
{
    return mWriter && mWriter->GetPosition(seconds);
}
