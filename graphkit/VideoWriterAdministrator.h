#pragma once

// The video writers: an AVI file with a chosen video encoder, size, frame rate and aspect handling, or a
// Windows Media file whose profile decides them. The video converter reads a media file into it and
// reports its progress; it is the export of the main program.

#include "graphkit/AudioWriterAdministrator.h"

#include "corekit/VideoScaling.h"

class GRAPHKIT_API CVideoWriterAdministrator : public CAudioWriterAdministrator
{
public:
    CVideoWriterAdministrator() = default;
    ~CVideoWriterAdministrator() override;

    void SetVideoType(EVideoType type) { mVideoType = type; }
    void SetUseInputSize(bool use) { mUseInputSize = use; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetUseInputFrameRate(bool use) { mUseInputFrameRate = use; }
    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }
    void SetInputAspectRatio(double aspectRatio) { mInputAspectRatio = aspectRatio; }
    void SetOutputAspectRatio(double aspectRatio) { mOutputAspectRatio = aspectRatio; }
    void SetScaling(TVideoScaling scaling) { mScaling = scaling; }
    EVideoType GetVideoType() const { return mVideoType; }
    bool GetUseInputSize() const { return mUseInputSize; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    bool GetUseInputFrameRate() const { return mUseInputFrameRate; }
    double GetFrameRate() const { return mFrameRate; }

    // The file's folders, then the AVI (1) or Windows Media (4) video stage, configured and created.
    bool CreateOutputFilters() override;
    virtual void ConfigOutputFilters();

protected:
    EVideoType mVideoType = VideoTypeIndeo51;
    bool mUseInputSize = false;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;
    bool mUseInputFrameRate = false;
    double mFrameRate = 0;
    double mInputAspectRatio = 4.0 / 3.0;
    double mOutputAspectRatio = 4.0 / 3.0;
    TVideoScaling mScaling = VideoScalingScaleToFit;
};

class GRAPHKIT_API CVideoConverterAdministrator : public CVideoWriterAdministrator,
                                                  public CWindowsProgressAction
{
public:
    CVideoConverterAdministrator() = default;
    ~CVideoConverterAdministrator() override;

    // Kept as given: it is opened and shown as it is.
    void SetInputFile(const char* path) { mInputFile = path; }
    void SetInputSplitterType(ESplitterType type) { mInputSplitterType = type; }
    // 1: the input has no video.
    void SetInputVideoType(EVideoType type) { mInputVideoType = type; }
    // 1: the input has no sound.
    void SetInputAudioType(EAudioType type) { mInputAudioType = type; }
    void SetInputDuration(double seconds) { mInputDuration = seconds; }
    void SetInputWidth(unsigned short width) { mInputWidth = width; }
    void SetInputHeight(unsigned short height) { mInputHeight = height; }
    void SetInputFrameRate(double frameRate) { mInputFrameRate = frameRate; }
    void SetRegulateTimecode(bool regulate) { mRegulateTimecode = regulate; }
    const CString& GetInputFile() const { return mInputFile; }

    // The output fitted to the encoder, refused when the input is the output file, then built.
    bool Create() override;
    // The size and rate the encoder needs: DV's own, DivX's on 16 and Indeo's on 4 pixels; a kept input
    // size or rate that no longer fits is kept no longer.
    void AdjustVideoInfo();
    // The value rounded up to a multiple of the step.
    static unsigned short AdjustSize(unsigned short value, unsigned short step);
    bool CreateInputFilters() override;
    virtual bool TestFileInputFilters();
    void ConfigOutputFilters() override;
    // Without a clock, the estimate's clock started.
    bool Play() override;

    char* GetText() override;
    // The written time over the input's duration, not clamped.
    double GetProgress() override;

protected:
    CString mInputFile;
    ESplitterType mInputSplitterType = SplitterTypeNone;
    EVideoType mInputVideoType = EVideoType(0);
    EAudioType mInputAudioType = EAudioType(0);
    double mInputDuration = 0;
    unsigned short mInputWidth = 0;
    unsigned short mInputHeight = 0;
    double mInputFrameRate = 0;
    bool mRegulateTimecode = false;
};
