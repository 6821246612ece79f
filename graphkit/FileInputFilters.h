#pragma once

// The input stages of media files, one per container: a source, the container's splitter (unless the
// source splits the file itself), and for each stream either nothing (video the renderer draws, PCM sound)
// or the first decoder of the container's candidates that takes the stream. After a successful Create the
// stage knows the decoders it settled on and the decoded formats.

#include "graphkit/InputStage.h"

#include "corekit/PointerList.h"
#include "mediamodel/MediaTypes.h"
#include "ui/afx/String.h"

#include <initializer_list>
#include <vector>

class CAcmHandlerFilter;
class CAudioDecoderFilter;
class CFileSourceFilter;
class CIcmHandlerFilter;
class CInOutFilter;
class CSplitterFilter;
class CVideoDecoderFilter;

class GRAPHKIT_API CFileInputFilters : public CInputStage
{
public:
    explicit CFileInputFilters(CDirectShowGraph* graph);
    ~CFileInputFilters() override;

    // Then the decoded formats are read (what cannot be read keeps its value).
    bool Create() override;
    // The source, then the splitter; on failure released.
    bool CreateFilters() override;
    // The decoders go; source and splitter are released.
    void Release() override;
    CFilterPin* GetVideoPin() override;
    CFilterPin* GetAudioPin() override;
    // The source to the splitter (a source that splits the file itself has none), then each wanted stream
    // to a decoder where it needs one; true when a stream could be connected.
    bool ConnectFilters() override;
    void DisconnectFilters() override;
    // The splitter's, a decoder's or the source's position, whichever answers first.
    bool GetPosition(double& seconds) override;

    // By the stage's type: 1 none (false), 2 the stream as it is (true), another that decoder, 0 the
    // candidates in order, the first that takes the stream becoming the stage's type. Sound found by
    // trying counts only when the decoder delivers PCM.
    virtual bool ConnectVideoDecoder(CFilterPin* pin);
    virtual bool ConnectAudioDecoder(CFilterPin* pin);
    // The candidates as numbers in the pointers.
    virtual void GetVideoDecoderTypes(CPointerList& types);
    virtual void GetAudioDecoderTypes(CPointerList& types);
    virtual bool ReadVideoFormat();
    virtual bool ReadAudioFormat();

    void SetVideoType(EVideoType type) { mVideoType = type; }
    void SetAudioType(EAudioType type) { mAudioType = type; }
    void SetWantVideo(bool want) { mWantVideo = want; }
    void SetWantAudio(bool want) { mWantAudio = want; }
    void SetFilePath(const char* path) { mFilePath = path; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }
    void SetAspectRatio(double aspectRatio) { mAspectRatio = aspectRatio; }
    void SetSampleRate(ULONG sampleRate) { mSampleRate = sampleRate; }
    void SetChannelCount(unsigned short channels) { mChannelCount = channels; }
    void SetBitsPerSample(unsigned short bits) { mBitsPerSample = bits; }
    EVideoType GetVideoType() const { return mVideoType; }
    EAudioType GetAudioType() const { return mAudioType; }
    bool GetWantVideo() const { return mWantVideo; }
    bool GetWantAudio() const { return mWantAudio; }
    const CString& GetFilePath() const { return mFilePath; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }
    double GetAspectRatio() const { return mAspectRatio; }
    ULONG GetSampleRate() const { return mSampleRate; }
    unsigned short GetChannelCount() const { return mChannelCount; }
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }

    // Borrowed, for those who look into the stage; null until made.
    CFileSourceFilter* GetSource() const { return mSource; }
    CSplitterFilter* GetSplitter() const { return mSplitter; }
    CVideoDecoderFilter* GetVideoDecoder() const { return mVideoDecoder; }
    CAudioDecoderFilter* GetAudioDecoder() const { return mAudioDecoder; }

protected:
    // For the subclass's constructor.
    void SetCandidates(std::initializer_list<LONG> video, std::initializer_list<LONG> audio);
    // Steps 2 to 4 of ConnectFilters on the two outputs (either may be null).
    bool ConnectStreams(CFilterPin* video, CFilterPin* audio);
    // The outputs of a source that splits the file itself; null for the others.
    virtual CFilterPin* SourceVideoPin() { return nullptr; }
    virtual CFilterPin* SourceAudioPin() { return nullptr; }

    CFileSourceFilter* mSource = nullptr;
    CSplitterFilter* mSplitter = nullptr;
    CVideoDecoderFilter* mVideoDecoder = nullptr;
    CAudioDecoderFilter* mAudioDecoder = nullptr;
    EVideoType mVideoType = EVideoType(0);
    EAudioType mAudioType = EAudioType(0);
    bool mWantVideo = true;
    bool mWantAudio = true;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    double mFrameRate = 0;
    double mAspectRatio = 4.0 / 3.0;
    ULONG mSampleRate = 0;
    unsigned short mChannelCount = 0;
    unsigned short mBitsPerSample = 0;
    CString mFilePath;

private:
    // Tries the decoders of the numbers in turn; the one that takes the pin is kept in decoder and its
    // number in type.
    template <typename TDecoder, typename TType>
    bool TryDecoders(CFilterPin* pin, TType& type, const std::vector<LONG>& candidates, TDecoder*& decoder,
                     TDecoder* (*make)(CDirectShowGraph*, TType, unsigned short));

    std::vector<LONG> mVideoCandidates;
    std::vector<LONG> mAudioCandidates;
};

// The stages whose source is the system file source; a splitter stage adds its container's splitter.
class GRAPHKIT_API CFileSourceInputFilters : public CFileInputFilters
{
public:
    explicit CFileSourceInputFilters(CDirectShowGraph* graph, ESplitterType splitter = SplitterTypeNone);
    // The source (made once) with the file path, and the splitter.
    bool MakeFilters() override;

private:
    ESplitterType mSplitterType;
};

#define DECLARE_FILE_STAGE(Class, Base)                                                                      \
    class GRAPHKIT_API Class : public Base                                                                   \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Class(CDirectShowGraph* graph);                                                             \
    }
DECLARE_FILE_STAGE(CAviFileInputFilters, CFileSourceInputFilters);
DECLARE_FILE_STAGE(CMpeg1FileInputFilters, CFileSourceInputFilters);
DECLARE_FILE_STAGE(CMpeg2FileInputFilters, CFileSourceInputFilters);
DECLARE_FILE_STAGE(CWavFileInputFilters, CFileSourceInputFilters);
DECLARE_FILE_STAGE(COggFileInputFilters, CFileSourceInputFilters);
DECLARE_FILE_STAGE(CAc3FileInputFilters, CFileSourceInputFilters);
#undef DECLARE_FILE_STAGE

// Sources that split the file themselves: the ASF reader and the QuickTime source.
class GRAPHKIT_API CAsfFileInputFilters : public CFileSourceInputFilters
{
public:
    explicit CAsfFileInputFilters(CDirectShowGraph* graph);
    bool MakeFilters() override;

protected:
    CFilterPin* SourceVideoPin() override;
    CFilterPin* SourceAudioPin() override;
};

class GRAPHKIT_API CQuickTimeFileInputFilters : public CFileSourceInputFilters
{
public:
    explicit CQuickTimeFileInputFilters(CDirectShowGraph* graph);
    bool MakeFilters() override;

protected:
    CFilterPin* SourceVideoPin() override;
    CFilterPin* SourceAudioPin() override;
};

// The Windows Media source, whose two outputs may come in either order, each through its handler.
class GRAPHKIT_API CWmvFileInputFilters : public CFileSourceInputFilters
{
public:
    explicit CWmvFileInputFilters(CDirectShowGraph* graph);
    ~CWmvFileInputFilters() override;

    bool MakeFilters() override;
    // The source and both handlers, each of which must be there.
    bool CreateFilters() override;
    void Release() override;
    bool ConnectFilters() override;
    void DisconnectFilters() override;

protected:
    // The handlers' outputs once their inputs are connected.
    CFilterPin* SourceVideoPin() override;
    CFilterPin* SourceAudioPin() override;

    CIcmHandlerFilter* mIcmHandler = nullptr;
    CAcmHandlerFilter* mAcmHandler = nullptr;
};

// Makes and test-builds the stage of a container.
class GRAPHKIT_API UFiltersUtils
{
public:
    // The container's stage, not configured, or null for a container without one. The caller owns it.
    static CFileInputFilters* CreateFileInputFilters(CDirectShowGraph* graph, ESplitterType type);
    // Configures the stage for the file and the decoders (1: that stream is not wanted) and builds it. On
    // failure the stage is released and deleted and the caller's pointer set to null.
    static bool TestRun(CFileInputFilters*& stage, const char* path, EVideoType video, EAudioType audio);
    // Both: the built stage, or null.
    static CFileInputFilters* TestFileInputFilters(CDirectShowGraph* graph, const char* path,
                                                   ESplitterType type, EVideoType video, EAudioType audio);
};
