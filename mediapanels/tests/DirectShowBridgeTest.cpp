// The bridge copies a job into the administrators: every value reaches its setter, the batches join their
// output paths, and a job applied to the video converter administrator writes the AVI it describes.

#include "graphkit/tests/EngineFixture.h"

#include "mediapanels/DirectShowBridge.h"

#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/MediaBatch.h"
#include "uikit/DirectShow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The administrators' settings, read back.
class CVideoConverterProbe : public CVideoConverterAdministrator
{
public:
    using CAudioWriterAdministrator::mAudioBitrate;
    using CAudioWriterAdministrator::mAudioType;
    using CAudioWriterAdministrator::mBitsPerSample;
    using CAudioWriterAdministrator::mChannelCount;
    using CAudioWriterAdministrator::mContainer;
    using CAudioWriterAdministrator::mFilePath;
    using CAudioWriterAdministrator::mProfileName;
    using CAudioWriterAdministrator::mSampleRate;
    using CAudioWriterAdministrator::mUseOriginal;
    using CVideoConverterAdministrator::mInputAudioType;
    using CVideoConverterAdministrator::mInputDuration;
    using CVideoConverterAdministrator::mInputFile;
    using CVideoConverterAdministrator::mInputFrameRate;
    using CVideoConverterAdministrator::mInputHeight;
    using CVideoConverterAdministrator::mInputSplitterType;
    using CVideoConverterAdministrator::mInputVideoType;
    using CVideoConverterAdministrator::mInputWidth;
    using CVideoConverterAdministrator::mRegulateTimecode;
    using CVideoWriterAdministrator::mFrameRate;
    using CVideoWriterAdministrator::mHeight;
    using CVideoWriterAdministrator::mInputAspectRatio;
    using CVideoWriterAdministrator::mOutputAspectRatio;
    using CVideoWriterAdministrator::mScaling;
    using CVideoWriterAdministrator::mUseInputFrameRate;
    using CVideoWriterAdministrator::mUseInputSize;
    using CVideoWriterAdministrator::mVideoType;
    using CVideoWriterAdministrator::mWidth;
};

class CAudioConverterProbe : public CAudioConverterAdministrator
{
public:
    using CAudioConverterAdministrator::mInputAudioType;
    using CAudioConverterAdministrator::mInputDuration;
    using CAudioConverterAdministrator::mInputFile;
    using CAudioConverterAdministrator::mInputSplitterType;
    using CAudioWriterAdministrator::mAudioType;
    using CAudioWriterAdministrator::mContainer;
    using CAudioWriterAdministrator::mFilePath;
    using CAudioWriterAdministrator::mProfileName;
    using CAudioWriterAdministrator::mSampleRate;
};

// Input facts as the preview's probe leaves them.
void SetInput(CVideoInput& input, const char* container, LONG videoType, LONG audioType)
{
    input.SetSplitterType(std::atoi(container));
    input.SetDuration(2.0);
    input.GetAudioInfo().SetAudioType(audioType);
    CVideoInfo& video = input.GetVideoInfo();
    video.SetVideoType(videoType);
    video.SetWidth(320);
    video.SetHeight(240);
    video.SetFrameRate(25);
    video.SetOriginalAspectRatio(4.0 / 3.0);
}

// A job of distinct values everywhere, so that a value on the wrong setter shows.
void SetJob(CConvertVideo& job)
{
    CVideoType& type = job.GetVideoType();
    type.SetSplitterType(SplitterTypeAvi);
    CAudioCodec& audio = type.GetAudioCodec();
    audio.SetAudioType(AudioTypeMp3);
    audio.SetKeepInfo(true);
    audio.SetSampleRate(32000);
    audio.SetChannelCount(1);
    audio.SetBitsPerSample(8);
    audio.SetBitrate(96000);
    type.GetWmCodec().SetProfile("A profile");
    type.GetVideoCodec().SetVideoType(VideoTypeCinepak);
    CVideoOutput& output = type.GetVideoOutput();
    output.SetKeepSize(true);
    output.SetWidth(352);
    output.SetHeight(288);
    output.SetKeepFrameRate(false);
    output.SetFrameRate(12);
    output.SetAspectRatio(16.0 / 9.0);
    output.SetScaling(VideoScalingPanScan);
    output.SetRegulateTimecode(false);
    job.GetOutputFile().SetFilePath("/out/written.avi");
    job.GetInputFile().SetFilePath("/in/read.mpg");
    SetInput(job.GetVideoInput(), "2", VideoTypeMpeg1, AudioTypeMpegAudio);
    job.GetVideoInput().GetVideoInfo().SetAspectRatio(2.11); // the user's, over the probed 4/3
}
} // namespace

TEST(DirectShowBridge, AJobReachesEverySetterOfTheConverter)
{
    CConvertVideo job;
    SetJob(job);
    CVideoConverterProbe task;
    UDirectShowBridge::Apply(job, task);

    EXPECT_EQ(task.mContainer, SplitterTypeAvi);
    EXPECT_EQ(task.mAudioType, AudioTypeMp3);
    EXPECT_TRUE(task.mUseOriginal);
    EXPECT_EQ(task.mSampleRate, 32000u);
    EXPECT_EQ(task.mChannelCount, 1);
    EXPECT_EQ(task.mBitsPerSample, 8);
    EXPECT_EQ(task.mAudioBitrate, 96000u);
    EXPECT_STREQ(task.mProfileName, "A profile");
    EXPECT_EQ(task.mVideoType, VideoTypeCinepak);
    // Kept size still passes the stored size: the administrator ignores it.
    EXPECT_TRUE(task.mUseInputSize);
    EXPECT_EQ(task.mWidth, 352);
    EXPECT_EQ(task.mHeight, 288);
    EXPECT_FALSE(task.mUseInputFrameRate);
    EXPECT_EQ(task.mFrameRate, 12);
    EXPECT_EQ(task.mOutputAspectRatio, 16.0 / 9.0);
    EXPECT_EQ(task.mScaling, VideoScalingPanScan);
    EXPECT_STREQ(task.mFilePath, "/out/written.avi");
    EXPECT_FALSE(task.mRegulateTimecode);
    EXPECT_STREQ(task.mInputFile, "/in/read.mpg");
    EXPECT_EQ(task.mInputSplitterType, SplitterTypeMpeg1);
    EXPECT_EQ(task.mInputVideoType, VideoTypeMpeg1);
    EXPECT_EQ(task.mInputAudioType, AudioTypeMpegAudio);
    EXPECT_EQ(task.mInputDuration, 2.0);
    EXPECT_EQ(task.mInputAspectRatio, 2.11);
    EXPECT_EQ(task.mInputWidth, 320);
    EXPECT_EQ(task.mInputHeight, 240);
    EXPECT_EQ(task.mInputFrameRate, 25);

    job.GetVideoType().GetVideoOutput().SetRegulateTimecode(true);
    UDirectShowBridge::Apply(job, task);
    EXPECT_TRUE(task.mRegulateTimecode);
}

TEST(DirectShowBridge, BatchItemsAreWrittenIntoTheBatchFolder)
{
    // The batch's folder with its trailing slash, or without it: the item lands inside it either way.
    for (const char* folder : {"/out/batch/", "/out/batch"})
    {
        SCOPED_TRACE(folder);
        CAudioReader* item = new CAudioReader;
        item->GetInputFile().SetFilePath("/in/song.wav");
        item->GetOutputFile().SetFilePath("song.mp3");
        SetInput(item->GetVideoInput(), "5", VideoTypeNone, AudioTypePcm);
        item->GetVideoInput().SetDuration(7.5);

        CAudioBatch audio;
        audio.GetOutputFile().SetFilePath(folder);
        audio.GetAudioType().GetWmCodec().SetProfile("Audio profile");
        ASSERT_TRUE(audio.AddFile(item));
        CAudioConverterProbe audioTask;
        UDirectShowBridge::Apply(audio, *item, audioTask);
        EXPECT_EQ(audioTask.mContainer, SplitterTypeMpeg1);
        EXPECT_STREQ(audioTask.mProfileName, "Audio profile");
        EXPECT_STREQ(audioTask.mInputFile, "/in/song.wav");
        EXPECT_EQ(audioTask.mInputSplitterType, SplitterTypeWav);
        EXPECT_EQ(audioTask.mInputAudioType, AudioTypePcm);
        EXPECT_EQ(audioTask.mInputDuration, 7.5);
        EXPECT_STREQ(audioTask.mFilePath, "/out/batch/song.mp3");

        CVideoBatch video;
        video.GetOutputFile().SetFilePath(folder);
        video.GetVideoType().GetVideoOutput().SetRegulateTimecode(true);
        CAudioReader* clip = new CAudioReader;
        clip->GetInputFile().SetFilePath("/in/clip.avi");
        clip->GetOutputFile().SetFilePath("clip.avi");
        SetInput(clip->GetVideoInput(), "1", VideoTypeMotionJpeg, AudioTypePcm);
        ASSERT_TRUE(video.AddFile(clip));
        CVideoConverterProbe videoTask;
        UDirectShowBridge::Apply(video, *clip, videoTask);
        EXPECT_EQ(videoTask.mContainer, SplitterTypeAvi);
        EXPECT_TRUE(videoTask.mRegulateTimecode);
        EXPECT_STREQ(videoTask.mInputFile, "/in/clip.avi");
        EXPECT_EQ(videoTask.mInputVideoType, VideoTypeMotionJpeg);
        EXPECT_EQ(videoTask.mInputWidth, 320);
        EXPECT_EQ(videoTask.mInputAspectRatio, 4.0 / 3.0);
        EXPECT_STREQ(videoTask.mFilePath, "/out/batch/clip.avi");
    }
}

TEST(DirectShowBridge, AnAppliedJobWritesTheAviItDescribes)
{
    StDirectShow com;
    CModuleHome home;
    CTaskWindow window;
    const std::string input = Clip("avi-mjpeg-pcm.avi");
    const std::string output = OutputFolder(home) + "/export.avi";

    CConvertVideo job;
    job.GetInputFile().SetFilePath(input.c_str());
    SetInput(job.GetVideoInput(), "1", VideoTypeMotionJpeg, AudioTypePcm);
    job.GetOutputFile().SetFilePath(output.c_str());
    CVideoType& type = job.GetVideoType();
    type.SetSplitterType(SplitterTypeAvi);
    type.GetVideoCodec().SetVideoType(VideoTypeMotionJpeg);
    CAudioCodec& audio = type.GetAudioCodec();
    audio.SetAudioType(AudioTypePcm);
    audio.SetKeepInfo(false);
    audio.SetSampleRate(22050);
    audio.SetChannelCount(1);
    audio.SetBitsPerSample(16);
    // The muxer's format is the one of exactly this bitrate.
    audio.SetBitrate(22050 * 16);
    // A 4:3 input letter-boxed into a 16:9 picture of 192 x 108 at 10 frames a second.
    CVideoOutput& video = type.GetVideoOutput();
    video.SetKeepSize(false);
    video.SetWidth(192);
    video.SetHeight(108);
    video.SetKeepFrameRate(false);
    video.SetFrameRate(10);
    video.SetAspectRatio(16.0 / 9.0);
    video.SetScaling(VideoScalingLetterBox);

    CVideoConverterAdministrator task;
    UDirectShowBridge::Apply(job, task);
    ASSERT_TRUE(window.RunToCompletion(task));
    task.Release();

    EXPECT_EQ(ProbeEntry(output, "v", "codec_name,width,height,avg_frame_rate"), "mjpeg\n192\n108\n10/1");
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n1");
    // Letter box: black bands left and right of the 4:3 picture, the picture's colours between them.
    const std::string bgr = FirstPictureBgr(output);
    ASSERT_EQ(bgr.size(), 192u * 108 * 3);
    auto brightness = [&](int x, int y)
    {
        const size_t at = (size_t(y) * 192 + x) * 3;
        return (unsigned char)bgr[at] + (unsigned char)bgr[at + 1] + (unsigned char)bgr[at + 2];
    };
    for (int y : {10, 54, 97})
    {
        EXPECT_LT(brightness(4, y), 60) << y;
        EXPECT_LT(brightness(187, y), 60) << y;
    }
    int lit = 0;
    for (int x = 30; x < 162; x += 4)
        lit += brightness(x, 54) > 120;
    EXPECT_GT(lit, 10);
}
