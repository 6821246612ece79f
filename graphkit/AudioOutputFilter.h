#pragma once

// The audio writers: the sound converted to the wanted format where the decoded sound does not offer it
// ("Acm Converter"), encoded where the stage has an encoder, multiplexed and written; the video pin, when
// one is given, may be shown in a preview renderer. One stage per container.

#include "graphkit/EncoderOutputFilter.h"

#include "mediamodel/MediaTypes.h"

class CAudioDecoderFilter;
class CMediaType;
class CVideoRendererFilter;
class CVideoScalerWrapper;

class GRAPHKIT_API CAudioOutputFilter : public CFileOutputFilter
{
public:
    explicit CAudioOutputFilter(CDirectShowGraph* graph);
    ~CAudioOutputFilter() override;

    void Release() override;
    void Disconnect() override;
    // The preview, then the sound through the converter (unless the original is kept and taken), then
    // the writer.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;

    // The sound to the encoder (in the wanted format at the wanted rate or a multiple of it) and on to
    // the mux (at the wanted rate and bitrate), or straight to the mux without an encoder; any format
    // where the pin offers none as wanted.
    virtual bool ConnectAudio(CFilterPin* pin);
    // The mux's output, or without one the encoder's, to the writer.
    virtual bool ConnectWriter();
    virtual CFilterPin* PrepareAudio(CFilterPin* pin);
    // The pin itself when it offers the wanted format; else the converter's output when it takes the pin.
    virtual CFilterPin* InsertAudioConverter(CFilterPin* pin);

    void SetUseOriginal(bool useOriginal) { mUseOriginal = useOriginal; }
    void SetSampleRate(ULONG sampleRate) { mSampleRate = sampleRate; }
    void SetBitsPerSample(unsigned short bits) { mBitsPerSample = bits; }
    void SetChannelCount(unsigned short channels) { mChannelCount = channels; }
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    void SetProfileName(const char* name) { mProfileName = name; }
    void SetRenderVideo(bool render) { mRenderVideo = render; }

    CAudioDecoderFilter* GetAcmConverter() const { return mAcmConverter; }
    CVideoRendererFilter* GetPreviewRenderer() const { return mPreviewRenderer; }
    CVideoScalerWrapper* GetPreviewScaler() const { return mPreviewScaler; }

protected:
    // A type the pin offers in the wanted format at the wanted rate (or, unless exact, a multiple of it
    // up to 96000 more), with the wanted bitrate when checked (and one is wanted); none while the
    // original is kept.
    bool FindWantedAudioFormat(CFilterPin* pin, bool checkBitrate, bool exactRate, CMediaType& found);
    bool FindAudioFormat(CFilterPin* pin, ULONG rate, bool checkBitrate, CMediaType& found);
    // The two pins with the wanted format the output offers, or any.
    bool ConnectWanted(CFilterPin* input, CFilterPin* output, bool checkBitrate, bool exactRate);
    // The video in a "Video Renderer", through a "Video Scaler" where it does not take it; whatever
    // happens here does not count.
    void PreviewVideo(CFilterPin* video);
    // The encoder of the audio type (none for a type without one), "Avi Mux" and the "File Writer", those
    // not made yet.
    void MakeAviChain(EAudioType audioType);

    CVideoScalerWrapper* mPreviewScaler = nullptr;
    CVideoRendererFilter* mPreviewRenderer = nullptr;
    CAudioDecoderFilter* mAcmConverter;
    bool mUseOriginal = false;
    ULONG mSampleRate = 22050;
    unsigned short mBitsPerSample = 16; // only 8 and 16 are held to
    unsigned short mChannelCount = 2;
    ULONG mBitrate = 1048576;
    CString mProfileName;
    bool mRenderVideo = false;
};

// The sound encoded by the audio type's encoder, in "Avi Mux" and the "File Writer".
class GRAPHKIT_API CAviAudioOutputFilter : public CAudioOutputFilter
{
public:
    explicit CAviAudioOutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    void SetAudioType(EAudioType type) { mAudioType = type; }
    bool MakeFilters() override;
    // The mux's.
    bool GetPosition(double& seconds) override;

protected:
    EAudioType mAudioType = AudioTypePcm;
};

// "MP3 Encoder" into the file sink.
class GRAPHKIT_API CMp3OutputFilter : public CAudioOutputFilter
{
public:
    explicit CMp3OutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    bool MakeFilters() override;
    // The time the file sink has passed on.
    bool GetPosition(double& seconds) override;
};

// The "WMV Writer" with the profile, for sound alone.
class GRAPHKIT_API CWmvAudioOutputFilter : public CAudioOutputFilter
{
public:
    explicit CWmvAudioOutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    bool MakeFilters() override;
    // The sound straight to the writer (the result), then the preview.
    bool Connect(CFilterPin* video, CFilterPin* audio) override;
    bool GetPosition(double& seconds) override;
};

// "Wav Mux" into the "File Writer".
class GRAPHKIT_API CWavOutputFilter : public CAudioOutputFilter
{
public:
    explicit CWavOutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    bool MakeFilters() override;
    // The time the mux has passed on.
    bool GetPosition(double& seconds) override;
};

// "OGG Vorbis Encoder" and "Ogg Mux" into the file sink.
class GRAPHKIT_API COggOutputFilter : public CAudioOutputFilter
{
public:
    explicit COggOutputFilter(CDirectShowGraph* graph) : CAudioOutputFilter(graph) {}
    bool MakeFilters() override;
    bool GetPosition(double& seconds) override;
};
