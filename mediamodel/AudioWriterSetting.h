#pragma once

// The flat writer settings: one object per job holding the container, the audio format, the output path
// and, for video, size, frame rate, codec and profile. Changing the container adjusts the values that
// depend on it.

#include "mediamodel/MediaFile.h"
#include "mediamodel/ModelClass.h"

#include "corekit/Handle.h"
#include "corekit/PersistList.h"

// Writing audio: WAV of PCM, 22050 Hz, two channels of 16 bits at first.
class MEDIAMODEL_API CAudioWriterSetting : public CPersistObject
{
    DECLARE_MODEL_CLASS(CAudioWriterSetting)

public:
    CAudioWriterSetting();
    CAudioWriterSetting(const CAudioWriterSetting& other) = default;
    ~CAudioWriterSetting() override;
    int operator=(const CAudioWriterSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The extension of the container's files, without the dot; "" for a container without one.
    virtual CString GetFileExtension() const;

    // An ESplitterType; a change sets the audio type that goes with the container.
    MODEL_PROPERTY(SplitterType, LONG, mSplitterType)
    // An EAudioType.
    MODEL_PROPERTY(AudioType, LONG, mAudioType)
    // The output path.
    MODEL_TEXT_PROPERTY(FilePath, mFilePath)
    // Hz.
    MODEL_PROPERTY(SampleRate, ULONG, mSampleRate)
    MODEL_PROPERTY(ChannelCount, USHORT, mChannelCount)
    MODEL_PROPERTY(BitsPerSample, USHORT, mBitsPerSample)
    // Bits per second.
    MODEL_PROPERTY(AudioBitrate, ULONG, mAudioBitrate)

protected:
    // MP3 for MP3, Windows Media audio for Windows Media, PCM for WAV; other containers change nothing.
    void SetAudioTypeFromContainer();
    // The output path's extension becomes the container's: the path's name (the text after its last '/')
    // loses its extension (from its last dot on, unless that dot starts the name) and gets the container's,
    // when it has one. A path without a name (empty, or a folder) is left alone.
    void ReplacePathExtension();
    // A folder path: a non-empty path that does not end with '/' gets one.
    static CString FolderPath(const char* path);
    // The converters' file lists: a file takes the container's extension before it is appended, and all
    // of them when the container changes.
    bool AddConversionFile(CPersistList& files, CConversionMediaFile* file);
    void SetFileExtensions(CPersistList& files);

    LONG mSplitterType = 5;
    LONG mAudioType = 2;
    CString mFilePath;
    ULONG mSampleRate = 22050;
    USHORT mChannelCount = 2;
    USHORT mBitsPerSample = 16;
    ULONG mAudioBitrate = 1048576;
};

// Audio captured from a device; the input is muted at first.
class MEDIAMODEL_API CAudioCaptureSetting : public CAudioWriterSetting
{
    DECLARE_MODEL_CLASS(CAudioCaptureSetting)

public:
    CAudioCaptureSetting();
    CAudioCaptureSetting(const CAudioCaptureSetting& other) = default;
    ~CAudioCaptureSetting() override;
    int operator=(const CAudioCaptureSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The audio type from the container, then the path's extension.
    void SideEffectSplitterTypeChanged() override;

    // The capture device and its input line.
    MODEL_TEXT_PROPERTY(AudioSource, mAudioSource)
    MODEL_TEXT_PROPERTY(AudioConnector, mAudioConnector)
    MODEL_PROPERTY(MuteInput, bool, mMuteInput)

protected:
    CString mAudioSource;
    CString mAudioConnector;
    bool mMuteInput = true;
};

// Audio files converted into one output folder (the file path); the setting owns the list of files, each
// of which takes the container's extension.
class MEDIAMODEL_API CAudioConverterSetting : public CAudioWriterSetting
{
    DECLARE_MODEL_CLASS(CAudioConverterSetting)

public:
    CAudioConverterSetting();
    CAudioConverterSetting(const CAudioConverterSetting& other) = default;
    ~CAudioConverterSetting() override;
    int operator=(const CAudioConverterSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The path names a folder.
    CString ValidateFilePath(const char* path) override;
    // The audio type from the container, then every file's extension.
    void SideEffectSplitterTypeChanged() override;

    // Gives the file the container's extension and appends it; the setting owns it from then on. False,
    // and nothing done, for a null file or one the setting holds.
    bool AddFile(CConversionMediaFile* file);
    // The file belongs to the caller again; it is not deleted.
    void RemoveFile(CConversionMediaFile* file);
    int GetFileCount() const { return mFiles.GetItemCount(); }
    // Null outside the list.
    CConversionMediaFile* GetFile(int index) const;
    int GetFileIndex(const CConversionMediaFile* file) const { return mFiles.GetIndex(file); }
    CPersistList* GetFiles() { return &mFiles; }
    const CPersistList* GetFiles() const { return &mFiles; }

protected:
    CPersistList mFiles{true};
};

// Video with sound: AVI, DV, 320 by 240 at 15 frames per second at first. The default keeps the input's
// size and rate with DV, a combination the setters do not make (use original is off while the video type
// is DV). Two opaque byte blocks, the video and the audio setting, are copied by assignment and never
// saved.
class MEDIAMODEL_API CVideoWriterSetting : public CAudioWriterSetting
{
    DECLARE_MODEL_CLASS(CVideoWriterSetting)

public:
    CVideoWriterSetting();
    CVideoWriterSetting(const CVideoWriterSetting& other) = default;
    ~CVideoWriterSetting() override;
    int operator=(const CVideoWriterSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // "avi" for AVI, "wmv" for Windows Media.
    CString GetFileExtension() const override;
    // The path's extension only; the audio type stays.
    void SideEffectSplitterTypeChanged() override;

    // Keep the input's size and rate; off while the video type is DV.
    MODEL_PROPERTY(UseOriginal, bool, mUseOriginal)
    // An EVideoType; choosing DV sets the DV size and rate.
    MODEL_PROPERTY(VideoType, LONG, mVideoType)
    // At least 32, rounded up to a multiple of 4, at most 65532.
    MODEL_PROPERTY(Width, USHORT, mWidth)
    MODEL_PROPERTY(Height, USHORT, mHeight)
    // Not above 0 becomes 0.
    MODEL_PROPERTY(FrameRate, double, mFrameRate)
    // The Windows Media profile's name.
    MODEL_TEXT_PROPERTY(Profile, mProfile)

    // Copies of the bytes; the getters lend them.
    void SetVideoSetting(const unsigned char* data, ULONG size);
    const unsigned char* GetVideoSetting(ULONG& size) const;
    void SetAudioSetting(const unsigned char* data, ULONG size);
    const unsigned char* GetAudioSetting(ULONG& size) const;

protected:
    static USHORT SizeRule(USHORT size);

    bool mUseOriginal = true;
    LONG mVideoType = 5;
    USHORT mWidth = 320;
    USHORT mHeight = 240;
    double mFrameRate = 15.0;
    CString mProfile;
    CHandle mVideoSetting;
    CHandle mAudioSetting;
};

// Video captured from devices.
class MEDIAMODEL_API CVideoCaptureSetting : public CVideoWriterSetting
{
    DECLARE_MODEL_CLASS(CVideoCaptureSetting)

public:
    CVideoCaptureSetting();
    CVideoCaptureSetting(const CVideoCaptureSetting& other) = default;
    ~CVideoCaptureSetting() override;
    int operator=(const CVideoCaptureSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    MODEL_TEXT_PROPERTY(VideoSource, mVideoSource)
    MODEL_TEXT_PROPERTY(AudioSource, mAudioSource)
    MODEL_TEXT_PROPERTY(AudioConnector, mAudioConnector)

protected:
    CString mVideoSource;
    CString mAudioSource;
    CString mAudioConnector;
};

// One video file converted.
class MEDIAMODEL_API CVideoConverterSetting : public CVideoWriterSetting
{
    DECLARE_MODEL_CLASS(CVideoConverterSetting)

public:
    CVideoConverterSetting();
    CVideoConverterSetting(const CVideoConverterSetting& other) = default;
    ~CVideoConverterSetting() override;
    int operator=(const CVideoConverterSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CConversionVideoFile& GetInputFile() { return mInputFile; }
    const CConversionVideoFile& GetInputFile() const { return mInputFile; }

protected:
    CConversionVideoFile mInputFile;
};

// Video files converted into one output folder (the file path), with the list of files it owns.
class MEDIAMODEL_API CBatchVideoConverterSetting : public CVideoWriterSetting
{
    DECLARE_MODEL_CLASS(CBatchVideoConverterSetting)

public:
    CBatchVideoConverterSetting();
    CBatchVideoConverterSetting(const CBatchVideoConverterSetting& other) = default;
    ~CBatchVideoConverterSetting() override;
    int operator=(const CBatchVideoConverterSetting& other);
    // The video writer's part only; the files stay.
    int operator=(const CVideoWriterSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The path names a folder.
    CString ValidateFilePath(const char* path) override;
    // The path's extension, then every file's.
    void SideEffectSplitterTypeChanged() override;

    // As CAudioConverterSetting's.
    bool AddFile(CConversionVideoFile* file);
    void RemoveFile(CConversionVideoFile* file);
    int GetFileCount() const { return mFiles.GetItemCount(); }
    CConversionVideoFile* GetFile(int index) const;
    int GetFileIndex(const CConversionVideoFile* file) const { return mFiles.GetIndex(file); }
    CPersistList* GetFiles() { return &mFiles; }
    const CPersistList* GetFiles() const { return &mFiles; }

protected:
    CPersistList mFiles{true};
};
