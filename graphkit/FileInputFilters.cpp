#include "graphkit/FileInputFilters.h"

#include "graphkit/ComUtils.h"
#include "graphkit/DecoderFilter.h"
#include "graphkit/FileSourceFilter.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/PinFormats.h"
#include "graphkit/SplitterFilter.h"

using graphkit::ReleaseAndDelete;

namespace
{
template <typename T>
void ReleaseOf(T* wrapper)
{
    if (wrapper)
        wrapper->Release();
}

// The wrapper's input pin's connection is undone.
void DisconnectInput(CInOutFilter* wrapper)
{
    if (wrapper)
        wrapper->GetInputPin()->Disconnect();
}

// The pin when it resolves to a real one.
CFilterPin* Resolved(CFilterPin* pin)
{
    return pin && pin->GetPin() ? pin : nullptr;
}

CFilterPin* OutputOf(CInOutFilter* wrapper)
{
    return wrapper ? Resolved(wrapper->GetOutputPin()) : nullptr;
}

void Fill(CPointerList& list, const std::vector<LONG>& numbers)
{
    for (LONG number : numbers)
        list.Add(reinterpret_cast<void*>(static_cast<LONG_PTR>(number)));
}
} // namespace

CFileInputFilters::CFileInputFilters(CDirectShowGraph* graph) : CInputStage(graph) {}

CFileInputFilters::~CFileInputFilters()
{
    CFileInputFilters::Release();
    delete mSplitter;
    delete mSource;
}

void CFileInputFilters::SetCandidates(std::initializer_list<LONG> video, std::initializer_list<LONG> audio)
{
    mVideoCandidates = video;
    mAudioCandidates = audio;
}

bool CFileInputFilters::Create()
{
    if (!CInputStage::Create())
        return false;
    ReadVideoFormat();
    ReadAudioFormat();
    return true;
}

bool CFileInputFilters::CreateFilters()
{
    if (mSource && mSource->Create() && (!mSplitter || mSplitter->Create()))
        return true;
    Release();
    return false;
}

void CFileInputFilters::Release()
{
    ReleaseAndDelete(mVideoDecoder);
    ReleaseAndDelete(mAudioDecoder);
    ReleaseOf(mSource);
    ReleaseOf(mSplitter);
}

bool CFileInputFilters::ConnectFilters()
{
    if (!mSource)
        return false;
    if (!mSplitter)
        return ConnectStreams(SourceVideoPin(), SourceAudioPin());
    if (!mSource->GetOutputPin()->Connect(mSplitter->GetInputPin(), nullptr))
        return false;
    return ConnectStreams(mSplitter->GetVideoOutPin(), mSplitter->GetAudioOutPin());
}

bool CFileInputFilters::ConnectStreams(CFilterPin* video, CFilterPin* audio)
{
    bool connected = false;
    if (mWantVideo && (video = Resolved(video)))
        connected = HasRenderableVideo(video) || ConnectVideoDecoder(video);
    if (mWantAudio && (audio = Resolved(audio)))
        connected = (HasPcmAudio(audio) || ConnectAudioDecoder(audio)) || connected;
    return connected;
}

template <typename TDecoder, typename TType>
bool CFileInputFilters::TryDecoders(CFilterPin* pin, TType& type, const std::vector<LONG>& candidates,
                                    TDecoder*& decoder,
                                    TDecoder* (*make)(CDirectShowGraph*, TType, unsigned short))
{
    // An explicit number is the only candidate.
    std::vector<LONG> numbers = type == 0 ? candidates : std::vector<LONG>{type};
    for (LONG number : numbers)
    {
        TDecoder* tried = make(mGraph, static_cast<TType>(number), 0);
        if (!tried)
            continue;
        if (tried->Create() && pin->Connect(tried->GetInputPin(), nullptr))
        {
            decoder = tried;
            type = static_cast<TType>(number);
            return true;
        }
        tried->Release();
        delete tried;
    }
    return false;
}

bool CFileInputFilters::ConnectVideoDecoder(CFilterPin* pin)
{
    if (mVideoType == VideoTypeNone)
        return false;
    if (mVideoType == 2)
        return true;
    return TryDecoders(pin, mVideoType, mVideoCandidates, mVideoDecoder, &UFilterUtils::CreateVideoDecoder);
}

bool CFileInputFilters::ConnectAudioDecoder(CFilterPin* pin)
{
    if (mAudioType == 1)
        return false;
    if (mAudioType == AudioTypePcm)
        return true;
    const bool tried = mAudioType == 0;
    if (!TryDecoders(pin, mAudioType, mAudioCandidates, mAudioDecoder, &UFilterUtils::CreateAudioDecoder))
        return false;
    // A decoder found by trying counts only when it delivers PCM.
    return !tried || HasPcmAudio(mAudioDecoder->GetOutputPin());
}

void CFileInputFilters::GetVideoDecoderTypes(CPointerList& types)
{
    Fill(types, mVideoCandidates);
}

void CFileInputFilters::GetAudioDecoderTypes(CPointerList& types)
{
    Fill(types, mAudioCandidates);
}

CFilterPin* CFileInputFilters::GetVideoPin()
{
    if (CFilterPin* pin = OutputOf(mVideoDecoder))
        return pin;
    if (mSplitter && Resolved(mSplitter->GetVideoOutPin()))
        return mSplitter->GetVideoOutPin();
    return Resolved(SourceVideoPin());
}

CFilterPin* CFileInputFilters::GetAudioPin()
{
    if (CFilterPin* pin = OutputOf(mAudioDecoder))
        return pin;
    if (mSplitter && Resolved(mSplitter->GetAudioOutPin()))
        return mSplitter->GetAudioOutPin();
    return Resolved(SourceAudioPin());
}

bool CFileInputFilters::ReadVideoFormat()
{
    for (CFilterPin* pin : {mVideoDecoder ? mVideoDecoder->GetOutputPin() : nullptr,
                            mSplitter ? mSplitter->GetVideoOutPin() : nullptr, SourceVideoPin()})
        if (pin && GetPinVideoFormat(pin, mWidth, mHeight, mFrameRate, mAspectRatio))
            return true;
    return false;
}

bool CFileInputFilters::ReadAudioFormat()
{
    if (mAudioDecoder)
    {
        // The rate and channels as the stream has them; the bits as the decoder delivers them.
        bool read = GetPinFirstAudioFormat(mAudioDecoder->GetInputPin()->GetConnectedPin(), mSampleRate,
                                           mChannelCount) ||
                    GetPinFirstAudioFormat(mAudioDecoder->GetOutputPin(), mSampleRate, mChannelCount);
        unsigned short bits = 0;
        if (GetPinMaxBitsPerSample(mAudioDecoder->GetOutputPin(), bits))
            mBitsPerSample = bits;
        return read;
    }
    CFilterPin* pin = mSplitter ? mSplitter->GetAudioOutPin() : SourceAudioPin();
    if (!pin)
        return false;
    ULONG rate = 0;
    unsigned short channels = 0, bits = 0;
    if (!GetPinAudioFormat(pin, rate, channels, bits))
        return false;
    mSampleRate = rate;
    mChannelCount = channels;
    mBitsPerSample = bits;
    return true;
}

bool CFileInputFilters::GetPosition(double& seconds)
{
    for (CDirectShowFilter* filter :
         std::initializer_list<CDirectShowFilter*>{mSplitter, mAudioDecoder, mVideoDecoder, mSource})
        if (filter && filter->GetPosition(seconds))
            return true;
    return false;
}

void CFileInputFilters::DisconnectFilters()
{
    DisconnectInput(mVideoDecoder);
    DisconnectInput(mAudioDecoder);
    if (mSplitter)
        mSplitter->GetInputPin()->Disconnect();
}

CFileSourceInputFilters::CFileSourceInputFilters(CDirectShowGraph* graph, ESplitterType splitter)
    : CFileInputFilters(graph), mSplitterType(splitter)
{
}

bool CFileSourceInputFilters::MakeFilters()
{
    if (!mSource)
        mSource = new CFileSourceFilter(mGraph, "File");
    mSource->SetFilePath(mFilePath);
    if (mSplitterType != SplitterTypeNone && !mSplitter)
    {
        mSplitter = UFilterUtils::CreateSplitter(mGraph, mSplitterType, 0);
        if (mSplitter)
            mSplitter->SetName("Splitter");
    }
    return mSplitterType == SplitterTypeNone || mSplitter;
}

#define DEFINE_FILE_STAGE(Class, splitter, video, audio)                                                     \
    Class::Class(CDirectShowGraph* graph) : CFileSourceInputFilters(graph, splitter)                         \
    {                                                                                                        \
        SetCandidates(video, audio);                                                                         \
    }
#define LIST(...)                                                                                            \
    {                                                                                                        \
        __VA_ARGS__                                                                                          \
    }
DEFINE_FILE_STAGE(CAviFileInputFilters, SplitterTypeAvi, LIST(5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 4),
                  LIST(4, 5, 6, 7, 8))
DEFINE_FILE_STAGE(CMpeg1FileInputFilters, SplitterTypeMpeg1, LIST(10), LIST(5, 4))
DEFINE_FILE_STAGE(CMpeg2FileInputFilters, SplitterTypeMpeg2, LIST(11, 10), LIST(5, 4, 1001))
DEFINE_FILE_STAGE(CWavFileInputFilters, SplitterTypeWav, LIST(), LIST(8))
DEFINE_FILE_STAGE(COggFileInputFilters, SplitterTypeOgg, LIST(), LIST(1000))
DEFINE_FILE_STAGE(CAc3FileInputFilters, SplitterTypeAc3, LIST(), LIST(1001))
#undef LIST
#undef DEFINE_FILE_STAGE

namespace
{
// Replaces the stage's source by one of the kind (made once) with the file path.
template <typename TSource>
bool MakeSource(CFileSourceFilter*& source, CDirectShowGraph* graph, const CString& path)
{
    if (!source)
        source = new TSource(graph, "File");
    source->SetFilePath(path);
    return true;
}
} // namespace

CAsfFileInputFilters::CAsfFileInputFilters(CDirectShowGraph* graph) : CFileSourceInputFilters(graph)
{
    SetCandidates({13, 12, 17, 18, 19, 4}, {6, 7, 4, 16});
}

bool CAsfFileInputFilters::MakeFilters()
{
    return MakeSource<CAsfReader>(mSource, mGraph, mFilePath);
}

CFilterPin* CAsfFileInputFilters::SourceVideoPin()
{
    return mSource ? static_cast<CAsfReader*>(mSource)->GetVideoOutPin() : nullptr;
}

CFilterPin* CAsfFileInputFilters::SourceAudioPin()
{
    return mSource ? static_cast<CAsfReader*>(mSource)->GetAudioOutPin() : nullptr;
}

CQuickTimeFileInputFilters::CQuickTimeFileInputFilters(CDirectShowGraph* graph)
    : CFileSourceInputFilters(graph)
{
}

bool CQuickTimeFileInputFilters::MakeFilters()
{
    return MakeSource<CQuickTimeDecoder>(mSource, mGraph, mFilePath);
}

CFilterPin* CQuickTimeFileInputFilters::SourceVideoPin()
{
    return mSource ? static_cast<CQuickTimeDecoder*>(mSource)->GetVideoOutPin() : nullptr;
}

CFilterPin* CQuickTimeFileInputFilters::SourceAudioPin()
{
    return mSource ? static_cast<CQuickTimeDecoder*>(mSource)->GetAudioOutPin() : nullptr;
}

CWmvFileInputFilters::CWmvFileInputFilters(CDirectShowGraph* graph) : CFileSourceInputFilters(graph)
{
    SetCandidates({13, 12, 17, 18, 19, 4}, {6, 7, 4, 16});
}

CWmvFileInputFilters::~CWmvFileInputFilters()
{
    CWmvFileInputFilters::Release();
    delete mAcmHandler;
    delete mIcmHandler;
}

bool CWmvFileInputFilters::MakeFilters()
{
    MakeSource<CWmvFileSourceFilter>(mSource, mGraph, mFilePath);
    if (!mIcmHandler)
        mIcmHandler = new CIcmHandlerFilter(mGraph, "ICM Handler");
    if (!mAcmHandler)
        mAcmHandler = new CAcmHandlerFilter(mGraph, "ACM Handler");
    return true;
}

bool CWmvFileInputFilters::CreateFilters()
{
    if (CFileInputFilters::CreateFilters() && mIcmHandler->Create() && mAcmHandler->Create())
        return true;
    Release();
    return false;
}

void CWmvFileInputFilters::Release()
{
    CFileInputFilters::Release();
    ReleaseOf(mIcmHandler);
    ReleaseOf(mAcmHandler);
}

bool CWmvFileInputFilters::ConnectFilters()
{
    if (!mSource)
        return false;
    auto* source = static_cast<CWmvFileSourceFilter*>(mSource);
    CFilterPin* first = source->GetVideoOutPin();
    CFilterPin* second = source->GetAudioOutPin();
    // The pin the video path leaves over for the sound; without a video path the sound tries both.
    CFilterPin* left = nullptr;
    bool videoPath = false;
    bool audioPath = false;
    bool videoTried = mWantVideo && Resolved(first);
    if (videoTried)
    {
        if (first->Connect(mIcmHandler->GetInputPin(), nullptr))
            left = second;
        else if (Resolved(second) && second->Connect(mIcmHandler->GetInputPin(), nullptr))
            left = first; // the outputs come sound first
        if (left)
        {
            CFilterPin* out = mIcmHandler->GetOutputPin();
            videoPath = HasRenderableVideo(out) || ConnectVideoDecoder(out);
        }
    }
    if (mWantAudio)
    {
        bool connected = false;
        if (videoTried)
            connected = Resolved(left) && left->Connect(mAcmHandler->GetInputPin(), nullptr);
        else
            connected = (Resolved(first) && first->Connect(mAcmHandler->GetInputPin(), nullptr)) ||
                        (Resolved(second) && second->Connect(mAcmHandler->GetInputPin(), nullptr));
        if (connected)
        {
            CFilterPin* out = mAcmHandler->GetOutputPin();
            audioPath = HasPcmAudio(out) || ConnectAudioDecoder(out);
        }
    }
    return videoPath || audioPath;
}

void CWmvFileInputFilters::DisconnectFilters()
{
    CFileInputFilters::DisconnectFilters();
    DisconnectInput(mIcmHandler);
    DisconnectInput(mAcmHandler);
}

CFilterPin* CWmvFileInputFilters::SourceVideoPin()
{
    return mIcmHandler && mIcmHandler->GetInputPin()->GetConnectedPin() ? mIcmHandler->GetOutputPin()
                                                                        : nullptr;
}

CFilterPin* CWmvFileInputFilters::SourceAudioPin()
{
    return mAcmHandler && mAcmHandler->GetInputPin()->GetConnectedPin() ? mAcmHandler->GetOutputPin()
                                                                        : nullptr;
}

CFileInputFilters* UFiltersUtils::CreateFileInputFilters(CDirectShowGraph* graph, ESplitterType type)
{
    switch (type)
    {
        case SplitterTypeAvi:
            return new CAviFileInputFilters(graph);
        case SplitterTypeMpeg1:
            return new CMpeg1FileInputFilters(graph);
        case SplitterTypeMpeg2:
            return new CMpeg2FileInputFilters(graph);
        case SplitterTypeWindowsMedia:
            return new CAsfFileInputFilters(graph);
        case SplitterTypeWav:
            return new CWavFileInputFilters(graph);
        case SplitterTypeQuickTime:
            return new CQuickTimeFileInputFilters(graph);
        case SplitterTypeWindowsMediaSource:
            return new CWmvFileInputFilters(graph);
        case SplitterTypeOgg:
            return new COggFileInputFilters(graph);
        case SplitterTypeAc3:
            return new CAc3FileInputFilters(graph);
        default:
            return nullptr;
    }
}

bool UFiltersUtils::TestRun(CFileInputFilters*& stage, const char* path, EVideoType video, EAudioType audio)
{
    if (!stage)
        return false;
    stage->SetWantVideo(video != VideoTypeNone);
    stage->SetWantAudio(audio != 1);
    stage->SetVideoType(video);
    stage->SetAudioType(audio);
    stage->SetFilePath(path);
    if (stage->Create())
        return true;
    stage->Release();
    delete stage;
    stage = nullptr;
    return false;
}

CFileInputFilters* UFiltersUtils::TestFileInputFilters(CDirectShowGraph* graph, const char* path,
                                                       ESplitterType type, EVideoType video, EAudioType audio)
{
    CFileInputFilters* stage = CreateFileInputFilters(graph, type);
    TestRun(stage, path, video, audio);
    return stage;
}
