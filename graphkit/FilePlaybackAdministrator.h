#pragma once

// Playing a media file into the renderers. Once built, the task tells what the file holds: container,
// decoders, streams, duration, picture and sound formats. Without a container given it tries the file
// stages in an order chosen by the file's extension. The adjusted task shows the video at a size of its
// own with the aspect handling of the scaler: the preview of the main program.

#include "graphkit/DirectShowAdministrator.h"

#include "corekit/PointerList.h"
#include "corekit/VideoScaling.h"
#include "mediamodel/MediaTypes.h"
#include "ui/afx/String.h"

class CFileInputFilters;

class GRAPHKIT_API CFilePlaybackAdministrator : public CDirectShowAdministrator
{
public:
    CFilePlaybackAdministrator() = default;
    ~CFilePlaybackAdministrator() override;

    void SetFilePath(const char* path) { mFilePath = path; }
    // 0: found by trying.
    void SetSplitterType(ESplitterType type) { mSplitterType = type; }
    // Not used to build: a successful build replaces them with the decoders found.
    void SetVideoType(EVideoType type) { mVideoType = type; }
    void SetAudioType(EAudioType type) { mAudioType = type; }
    void SetWantVideo(bool want) { mWantVideo = want; }
    void SetWantAudio(bool want) { mWantAudio = want; }

    // What the last successful build found; kept after Release.
    CString& GetFilePath() { return mFilePath; }
    ESplitterType GetSplitterType() const { return mSplitterType; }
    // 1 when the file has no video (sound).
    EVideoType GetVideoType() const { return mHasVideo ? mVideoType : VideoTypeNone; }
    EAudioType GetAudioType() const { return mHasAudio ? mAudioType : EAudioType(1); }
    bool HasVideo() const { return mHasVideo; }
    bool HasAudio() const { return mHasAudio; }

    // The graph's duration in seconds; 0 without a graph or when unknown.
    double GetDuration();
    // The decoded formats; 0 without an input stage (after Release).
    unsigned short GetWidth() const;
    unsigned short GetHeight() const;
    double GetFrameRate() const;
    double GetAspectRatio() const;
    ULONG GetSampleRate() const;
    unsigned short GetChannelCount() const;
    unsigned short GetBitsPerSample() const;

    // The stage of the splitter type, or the best fit found by trying.
    bool CreateInputFilters() override;
    // The plain renderers.
    bool CreateOutputFilters() override;
    // Builds the input stage made last for the wanted streams; a stage that fails is deleted.
    bool TestFileInputFilters();
    // The text after the last '.' of the file name (not of a folder's), "" without one.
    CString GetFileExtension();
    bool CreateFileInput(ESplitterType type);
    // The types (numbers in the pointers) in order; the first that builds becomes the splitter type.
    bool CreateFileInput(CPointerList& types);
    // The containers tried in the order of the file's extension.
    bool CreateBestFitFileInput();

protected:
    CFileInputFilters* GetFileStage() const;

    CString mFilePath;
    ESplitterType mSplitterType = SplitterTypeNone;
    EVideoType mVideoType = EVideoType(0);
    EAudioType mAudioType = EAudioType(0);
    bool mWantVideo = true;
    bool mWantAudio = true;
    bool mHasVideo = false;
    bool mHasAudio = false;
};

class GRAPHKIT_API CFileAdjustedPlaybackAdministrator : public CFilePlaybackAdministrator
{
public:
    CFileAdjustedPlaybackAdministrator() = default;
    ~CFileAdjustedPlaybackAdministrator() override;

    // 0 for either shows the video as delivered.
    void SetWidth(unsigned short width) { mShownWidth = width; }
    void SetHeight(unsigned short height) { mShownHeight = height; }
    void SetInputAspectRatio(double aspectRatio) { mInputAspectRatio = aspectRatio; }
    void SetOutputAspectRatio(double aspectRatio) { mOutputAspectRatio = aspectRatio; }
    void SetScaling(TVideoScaling scaling) { mScaling = scaling; }

    // The renderers behind the scaler set to the size, the aspects and the scaling.
    bool CreateOutputFilters() override;

protected:
    unsigned short mShownWidth = 0;
    unsigned short mShownHeight = 0;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 16.0 / 9.0;
    TVideoScaling mScaling = VideoScalingScaleToFit;
};
