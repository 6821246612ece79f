#pragma once

// Flat records of media files: the record itself; one file of a converter's list, with the extension to
// write and the name written; one video file of a converter, with its size, rate and aspect ratios.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CMediaFile : public CPersistObject
{
    DECLARE_MODEL_CLASS(CMediaFile)

public:
    CMediaFile();
    CMediaFile(const CMediaFile& other) = default;
    ~CMediaFile() override;
    int operator=(const CMediaFile& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // The full path.
    MODEL_TEXT_PROPERTY(FilePath, mFilePath)
    // An ESplitterType, an EVideoType and an EAudioType.
    MODEL_PROPERTY(SplitterType, LONG, mSplitterType)
    MODEL_PROPERTY(VideoType, LONG, mVideoType)
    MODEL_PROPERTY(AudioType, LONG, mAudioType)
    // Seconds.
    MODEL_PROPERTY(Duration, double, mDuration)
    // Hz.
    MODEL_PROPERTY(SampleRate, ULONG, mSampleRate)
    MODEL_PROPERTY(BitsPerSample, USHORT, mBitsPerSample)
    MODEL_PROPERTY(ChannelCount, USHORT, mChannelCount)

    // The path after its last '/', or the whole path without one.
    CString GetFileNameOnly() const;

protected:
    CString mFilePath;
    LONG mSplitterType = 0;
    LONG mVideoType = 0;
    LONG mAudioType = 0;
    double mDuration = 0.0;
    ULONG mSampleRate = 0;
    USHORT mBitsPerSample = 0;
    USHORT mChannelCount = 0;
};

// The target name follows the file path only while it is empty; once set it keeps its stem (up to its
// first dot), and its extension follows the extension property.
class MEDIAMODEL_API CConversionMediaFile : public CMediaFile
{
    DECLARE_MODEL_CLASS(CConversionMediaFile)

public:
    CConversionMediaFile();
    CConversionMediaFile(const CConversionMediaFile& other) = default;
    ~CConversionMediaFile() override;
    int operator=(const CConversionMediaFile& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Resets the target name after the file's own side effect.
    void SideEffectFilePathChanged() override;

    // The extension to write, without the dot; a change resets the target name.
    MODEL_TEXT_PROPERTY(Extension, mExtension)
    // The file name to write, without a folder.
    MODEL_TEXT_PROPERTY(TargetFile, mTargetFile)

    // The name part of the target (or of the file path while the target has none), cut at its first dot,
    // with the extension.
    void ResetTargetFileName();

protected:
    CString mExtension;
    CString mTargetFile;
};

class MEDIAMODEL_API CConversionVideoFile : public CConversionMediaFile
{
    DECLARE_MODEL_CLASS(CConversionVideoFile)

public:
    CConversionVideoFile();
    CConversionVideoFile(const CConversionVideoFile& other) = default;
    ~CConversionVideoFile() override;
    int operator=(const CConversionVideoFile& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    MODEL_PROPERTY(Width, USHORT, mWidth)
    MODEL_PROPERTY(Height, USHORT, mHeight)
    // Not above 0 becomes 0.
    MODEL_PROPERTY(FrameRate, double, mFrameRate)
    MODEL_PROPERTY(OriginalAspectRatio, double, mOriginalAspectRatio)
    MODEL_PROPERTY(InputAspectRatio, double, mInputAspectRatio)
    MODEL_PROPERTY(OutputAspectRatio, double, mOutputAspectRatio)

protected:
    USHORT mWidth = 0;
    USHORT mHeight = 0;
    double mFrameRate = 0.0;
    double mOriginalAspectRatio = 0.0;
    double mInputAspectRatio = 0.0;
    double mOutputAspectRatio = 0.0;
};
