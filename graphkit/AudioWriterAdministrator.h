#pragma once

// The tasks that write a file: the container, the file and the wanted sound, handed to the container's
// writer stage. The audio converter reads the sound of a media file (of any kind) into it with progress.

#include "graphkit/DirectShowAdministrator.h"

#include "mediamodel/MediaTypes.h"
#include "ui/afx/String.h"
#include "winkit/WindowsProgressAction.h"

class CAudioOutputFilter;

class GRAPHKIT_API CAudioWriterAdministrator : public CDirectShowAdministrator
{
public:
    CAudioWriterAdministrator() = default;
    ~CAudioWriterAdministrator() override;

    // 1 AVI, 2 MP3, 4 Windows Media, 5 WAV, 1000 OGG (any other fails Create).
    void SetSplitterType(ESplitterType type) { mContainer = type; }
    void SetFilePath(const char* path) { mFilePath = path; }
    // The encoder of the AVI containers.
    void SetAudioType(EAudioType type) { mAudioType = type; }
    void SetUseOriginal(bool useOriginal) { mUseOriginal = useOriginal; }
    void SetSampleRate(ULONG sampleRate) { mSampleRate = sampleRate; }
    void SetBitsPerSample(unsigned short bits) { mBitsPerSample = bits; }
    void SetChannelCount(unsigned short channels) { mChannelCount = channels; }
    void SetAudioBitrate(ULONG bitrate) { mAudioBitrate = bitrate; }
    void SetProfile(const char* name) { mProfileName = name; }
    ESplitterType GetSplitterType() const { return mContainer; }
    const CString& GetFilePath() const { return mFilePath; }

    // The file's folders, then the container's writer stage, set up and created.
    bool CreateOutputFilters() override;
    // The file, the wanted sound and the profile into the stage.
    virtual void SetupOutputFilters();

    // Whether the two paths name one file: the same file on disk when both exist, else the same path
    // once ".", ".." and symbolic links are resolved. Paths are compared exactly, as the file system does.
    static bool IsSameFile(const char* a, const char* b);

protected:
    CAudioOutputFilter* GetAudioOutputStage() const;
    // "Converting <name>... <estimate>", in the scratch ring.
    static char* ConvertingText(const char* inputFile, const char* estimate);
    // The stage's written time over the duration; 0 while either is unknown.
    double WrittenFraction(double duration);
    // The input stage made by CreateInputFilters set to read the file's wanted streams and built; on
    // failure it is released and deleted.
    bool BuildFileInput(const CString& path, bool wantVideo, bool wantAudio, EAudioType audioType);

    ESplitterType mContainer = SplitterTypeWav;
    EAudioType mAudioType = AudioTypePcm;
    CString mFilePath;
    bool mUseOriginal = false;
    ULONG mSampleRate = 22050;
    unsigned short mBitsPerSample = 16;
    unsigned short mChannelCount = 2;
    ULONG mAudioBitrate = 0;
    CString mProfileName;
};

class GRAPHKIT_API CAudioConverterAdministrator : public CAudioWriterAdministrator,
                                                  public CWindowsProgressAction
{
public:
    CAudioConverterAdministrator() = default;
    ~CAudioConverterAdministrator() override;

    void SetInputFile(const char* path) { mInputFile = path; }
    void SetInputSplitterType(ESplitterType type) { mInputSplitterType = type; }
    void SetInputVideoType(EVideoType type) { mInputVideoType = type; }
    // The input's audio decoder: 0 tries the container's, 2 needs none.
    void SetInputAudioType(EAudioType type) { mInputAudioType = type; }
    void SetInputDuration(double seconds) { mInputDuration = seconds; }

    // Refused when the input is the output file.
    bool Create() override;
    // The input's file stage for its sound alone.
    bool CreateInputFilters() override;
    virtual bool TestFileInputFilters();
    // As fast as the filters go, the estimate's clock started.
    bool Play() override;

    char* GetText() override;
    double GetProgress() override;

protected:
    CString mInputFile;
    ESplitterType mInputSplitterType = SplitterTypeNone;
    EVideoType mInputVideoType = VideoTypeNone;
    EAudioType mInputAudioType = EAudioType(0);
    double mInputDuration = 0;
};
