// The bridge copies a job into the administrators: every value reaches its setter, the batches join their
// output paths, and a job applied to the video converter administrator writes the AVI it describes.

#include "graphkit/tests/EngineFixture.h"

#include "mediapanels/DirectShowBridge.h"

#include "graphkit/AudioRecordingAdministrator.h"
#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/FilePlaybackAdministrator.h"
#include "graphkit/ScreenCaptureAdministrator.h"
#include "graphkit/SlideShowAdministrator.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/AudioCaptureSetting2.h"
#include "mediamodel/ConvertVideo.h"
#include "mediamodel/MediaBatch.h"
#include "mediamodel/ScreenRecorderSetting.h"
#include "mediamodel/SlideShow.h"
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

// The using declarations only make the inherited settings readable from a test. The probe adds no
// state and overrides nothing, so the bridge treats it exactly as the administrator it derives
// from.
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

class CPlaybackProbe : public CFilePlaybackAdministrator
{
public:
    using CFilePlaybackAdministrator::mAudioType;
    using CFilePlaybackAdministrator::mVideoType;
};

// mWidth is the width of the written picture. It is kept apart from the width the slides are drawn
// at, and the two can differ.
class CSlideShowWriterProbe : public CSlideShowVideoWriterAdministrator
{
public:
    using CSlideShowVideoWriterAdministrator::mInputDuration;
    using CVideoWriterAdministrator::mContainer;
    using CVideoWriterAdministrator::mFilePath;
    using CVideoWriterAdministrator::mVideoType;
    using CVideoWriterAdministrator::mWidth;
};

class CScreenCaptureProbe : public CScreenCaptureAdministrator
{
public:
    using CScreenCaptureAdministrator::mAudioConnector;
    using CScreenCaptureAdministrator::mAudioSource;
    using CScreenCaptureAdministrator::mBlockSize;
    using CScreenCaptureAdministrator::mCapture;
    using CScreenCaptureAdministrator::mCaptureAudio;
    using CScreenCaptureAdministrator::mCaptureCursor;
    using CScreenCaptureAdministrator::mCaptureHeight;
    using CScreenCaptureAdministrator::mCaptureWidth;
    using CScreenCaptureAdministrator::mCaptureX;
    using CScreenCaptureAdministrator::mCaptureY;
    using CScreenCaptureAdministrator::mWindow;
    using CVideoWriterAdministrator::mContainer;
    using CVideoWriterAdministrator::mFilePath;
    using CVideoWriterAdministrator::mFrameRate;
    using CVideoWriterAdministrator::mUseInputFrameRate;
    using CVideoWriterAdministrator::mVideoType;
};

class CAudioRecordingProbe : public CAudioRecordingAdministrator
{
public:
    using CAudioRecordingAdministrator::mAudioConnector;
    using CAudioRecordingAdministrator::mAudioSource;
    using CAudioWriterAdministrator::mAudioType;
    using CAudioWriterAdministrator::mContainer;
    using CAudioWriterAdministrator::mFilePath;
    using CAudioWriterAdministrator::mSampleRate;
};

// The slide is handed to a show as a raw pointer and not deleted by the test. An empty path gives
// an entry without a picture.
CSlideInfo* NewSlide(const char* path)
{
    auto* slide = new CSlideInfo;
    slide->GetImageFile().SetFilePath(path);
    return slide;
}

// Input facts as the preview's probe leaves them.
void SetInput(CVideoInput& input, const char* container, LONG videoType, LONG audioType)
{
    // The container comes as text and is turned into a number here, so "1" gives AVI, "2" MPEG-1
    // and "5" wave.
    input.SetSplitterType(std::atoi(container));
    input.SetDuration(2.0);
    input.GetAudioInfo().SetAudioType(audioType);
    CVideoInfo& video = input.GetVideoInfo();
    video.SetVideoType(videoType);
    video.SetWidth(320);
    video.SetHeight(240);
    video.SetFrameRate(25);
    // Only the original ratio is set. A test that wants the user's own ratio sets it afterwards,
    // and where there is none the bridge passes on the original one.
    video.SetOriginalAspectRatio(4.0 / 3.0);
}

// A job of distinct values everywhere, so that a value on the wrong setter shows.
void SetJob(CConvertVideo& job)
{
    CVideoType& type = job.GetVideoType();
    type.SetSplitterType(SplitterTypeAvi);
    CAudioCodec& audio = type.GetAudioCodec();
    audio.SetAudioType(AudioTypeMp3);
    // The settings that come in pairs differ from each other: the sound's facts and the size are
    // kept while the frame rate is not. A bridge that mixed up two of these flags would be caught.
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
    // The user's ratio wins over the probed 4:3.
    EXPECT_EQ(task.mInputAspectRatio, 2.11);
    EXPECT_EQ(task.mInputWidth, 320);
    EXPECT_EQ(task.mInputHeight, 240);
    EXPECT_EQ(task.mInputFrameRate, 25);

    job.GetVideoType().GetVideoOutput().SetRegulateTimecode(true);
    // The same task is filled a second time, and the new value has to replace the old one. Seeing
    // both false and true also rules out that the bridge leaves the administrator's default in
    // place.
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
        // Replaces the 2 seconds SetInput left, so that the duration checked below can only come
        // from this item.
        item->GetVideoInput().SetDuration(7.5);

        CAudioBatch audio;
        audio.GetOutputFile().SetFilePath(folder);
        audio.GetAudioType().GetWmCodec().SetProfile("Audio profile");
        // The batch has the item from here on, and the reference given to the bridge is to that
        // same object, so it has to stay in the batch while it is used.
        ASSERT_TRUE(audio.AddFile(item));
        CAudioConverterProbe audioTask;
        UDirectShowBridge::Apply(audio, *item, audioTask);
        // The test sets no container on the batch, so this is the batch's own default. The
        // container and the profile come from the batch, while the input, its facts and the
        // output's name come from the item.
        EXPECT_EQ(audioTask.mContainer, SplitterTypeMpeg1);
        EXPECT_STREQ(audioTask.mProfileName, "Audio profile");
        EXPECT_STREQ(audioTask.mInputFile, "/in/song.wav");
        EXPECT_EQ(audioTask.mInputSplitterType, SplitterTypeWav);
        EXPECT_EQ(audioTask.mInputAudioType, AudioTypePcm);
        EXPECT_EQ(audioTask.mInputDuration, 7.5);
        // Exactly one slash joins the two parts, whichever way the folder was written.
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
        // No ratio of the user's was set on this clip, so the original 4:3 is what arrives.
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
    // The sound's own values count only when the input's are not kept; otherwise the rate, channel
    // and bits set below would have no effect. The size and the frame rate further down are
    // switched the same way.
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
    // The task lets go of its graph before the output is read back, so that the file is no longer
    // held by its writer.
    task.Release();

    // The probe returns one entry to a line, in the order shown here. The rate is a fraction, so
    // 10 frames a second read 10/1.
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name,width,height,avg_frame_rate"), "mjpeg\n192\n108\n10/1");
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n1");
    // Letter box: black bands left and right of the 4:3 picture, the picture's colours between them.
    const std::string bgr = FirstPictureBgr(output);
    // Three bytes for each of 192 x 108 pixels, 62208 in all. The assertion is fatal because the
    // indexes below rely on this size.
    ASSERT_EQ(bgr.size(), 192u * 108 * 3);
    // Adds the three colour bytes of a pixel, giving 0 to 765. The rows follow each other without
    // padding, so pixel (4, 10) begins at (10 x 192 + 4) x 3 = 5772. The casts are needed because
    // a signed char would turn values above 127 negative.
    auto brightness = [&](int x, int y)
    {
        const size_t at = (size_t(y) * 192 + x) * 3;
        return (unsigned char)bgr[at] + (unsigned char)bgr[at + 1] + (unsigned char)bgr[at + 2];
    };
    // A 4:3 picture 108 lines high is 144 wide, which leaves (192 - 144) / 2 = 24 columns on each
    // side. Columns 4 and 187 therefore lie well inside the bands. The limit of 60 out of 765
    // leaves room for the losses of the encoder.
    for (int y : {10, 54, 97})
    {
        EXPECT_LT(brightness(4, y), 60) << y;
        EXPECT_LT(brightness(187, y), 60) << y;
    }
    int lit = 0;
    // Columns 30 to 158 are inside the picture, which runs from 24 to 167. Of these 33 samples
    // more than 10 have to be clearly lit, so a black frame fails while dark places in the clip
    // are allowed.
    for (int x = 30; x < 162; x += 4)
        lit += brightness(x, 54) > 120;
    EXPECT_GT(lit, 10);
}

TEST(DirectShowBridge, TheFactsAPlaybackTaskProbedReachTheReader)
{
    StDirectShow com;
    CModuleHome home;
    CTaskWindow window;
    ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
    const std::string clip = Clip("avi-mjpeg-odd-pcm8.avi");
    CAudioReader reader;
    reader.GetInputFile().SetFilePath(clip.c_str());
    // Nothing known yet: the container is found by trying.
    reader.GetVideoInput().SetSplitterType(SplitterTypeNone);

    CFilePlaybackAdministrator task;
    // The last argument chooses the sound alone; with false the video is opened as well.
    UDirectShowBridge::Apply(reader, task, false);
    EXPECT_STREQ(task.GetFilePath(), clip.c_str());
    task.SetVideoWindow(window.Window());
    // The facts are found while the graph is built, so the task has to be created before anything
    // is copied out of it.
    ASSERT_TRUE(task.Create());
    CAudioReader probed;
    // The same name with the arguments the other way round: here the task is the source and the
    // reader is filled from it.
    UDirectShowBridge::Apply(task, probed);
    task.Release();

    EXPECT_STREQ(probed.GetInputFile().GetFilePath(), clip.c_str());
    const CVideoInput& input = probed.GetVideoInput();
    EXPECT_EQ(input.GetSplitterType(), SplitterTypeAvi);
    // Checked against what ffprobe reads from the same clip, not against a fixed number.
    EXPECT_NEAR(input.GetDuration(), std::atof(ProbeEntry(clip, "format", "duration").c_str()), 0.1);
    const CVideoInfo& video = input.GetVideoInfo();
    EXPECT_EQ(video.GetVideoType(), VideoTypeMotionJpeg);
    // Odd on both sides, so a size rounded to an even number on the way would show.
    EXPECT_EQ(video.GetWidth(), 171);
    EXPECT_EQ(video.GetHeight(), 97);
    EXPECT_NEAR(video.GetFrameRate(), 15, 0.01);
    // The probed aspect is the input aspect ratio; the original one is not the probe's to set.
    EXPECT_NEAR(video.GetAspectRatio(), 171.0 / 97.0, 0.01);
    EXPECT_EQ(video.GetOriginalAspectRatio(), 0);
    const CAudioInfo& audio = input.GetAudioInfo();
    EXPECT_EQ(audio.GetAudioType(), task.GetAudioType());
    EXPECT_NE(audio.GetAudioType(), 1);
    EXPECT_EQ(audio.GetSampleRate(), 22050u);
    EXPECT_EQ(audio.GetChannelCount(), 1);
    EXPECT_EQ(audio.GetBitsPerSample(), 8);

    // Opened again from the probed facts, for the sound alone or with the video.
    for (bool soundOnly : {true, false})
    {
        // A fresh task for each round, so nothing is left over from the one before. For the sound
        // alone the video type has to be cleared, while the container and the audio type arrive in
        // both rounds.
        CPlaybackProbe again;
        UDirectShowBridge::Apply(probed, again, soundOnly);
        EXPECT_EQ(again.GetSplitterType(), SplitterTypeAvi);
        EXPECT_EQ(again.mVideoType, soundOnly ? VideoTypeNone : VideoTypeMotionJpeg);
        EXPECT_EQ(again.mAudioType, audio.GetAudioType());
        again.SetVideoWindow(window.Window());
        // The graph has to come up from the copied facts, which shows that they are enough to open
        // the clip again.
        EXPECT_TRUE(again.Create());
        again.Release();
    }
    ::unsetenv("FELDANA_RENDER_NOTHING");
}

TEST(DirectShowBridge, TheScreenRecorderCapturesAtTheWritersRateInTheEncodersBlocks)
{
    CScreenRecorderSetting setting;
    CScreenInput& input = setting.GetScreenInput();
    input.SetCapture(ScreenCaptureRegion);
    input.SetX(16);
    input.SetY(24);
    input.SetWidth(400);
    input.SetHeight(300);
    input.SetCaptureCursor(false);
    input.SetCaptureAudio(true);
    setting.GetAudioSource().SetDevice("Microphone");
    setting.GetAudioSource().SetConnector("Line In");
    setting.GetOutputFile().SetFilePath("/out/screen.avi");
    CVideoOutput& output = setting.GetVideoType().GetVideoOutput();
    // Set against what is expected below: the recorder has to use its capture rate even when the
    // output asks not to keep the input's.
    output.SetKeepFrameRate(false);
    output.SetFrameRate(15);
    // Each codec comes with the block size the capture has to be given for it. The first entry
    // spells out the pair so that the type of the braced ones after it can be deduced.
    for (auto [codec, block] :
         {std::pair{VideoTypeDivx, 16}, {VideoTypeIndeo51, 4}, {VideoTypeMotionJpeg, 1}})
    {
        SCOPED_TRACE(codec);
        setting.GetVideoType().GetVideoCodec().SetVideoType(codec);
        // Made anew for each codec, so the block size cannot be the one of the round before.
        CScreenCaptureProbe task;
        UDirectShowBridge::Apply(setting, task);
        EXPECT_EQ(task.mCapture, ScreenCaptureRegion);
        EXPECT_EQ(task.mCaptureX, 16);
        EXPECT_EQ(task.mCaptureY, 24);
        EXPECT_EQ(task.mCaptureWidth, 400);
        EXPECT_EQ(task.mCaptureHeight, 300);
        // Capturing a region names no window, so the handle stays null.
        EXPECT_EQ(task.mWindow, nullptr);
        EXPECT_FALSE(task.mCaptureCursor);
        EXPECT_TRUE(task.mCaptureAudio);
        EXPECT_STREQ(task.mAudioSource, "Microphone");
        EXPECT_STREQ(task.mAudioConnector, "Line In");
        EXPECT_STREQ(task.mFilePath, "/out/screen.avi");
        EXPECT_EQ(task.mVideoType, codec);
        EXPECT_EQ(task.mBlockSize, block);
        // The output says otherwise; the recorder keeps the rate it captures at.
        EXPECT_TRUE(task.mUseInputFrameRate);
        EXPECT_EQ(task.mFrameRate, 15);
    }
}

TEST(DirectShowBridge, TheSoundRecorderTakesTheDeviceTheLineAndTheOutput)
{
    CAudioCaptureSetting2 setting;
    setting.GetAudioSource().SetDevice("USB Microphone");
    setting.GetAudioSource().SetConnector("Line In");
    setting.GetOutputFile().SetFilePath("/out/voice.ogg");
    setting.GetAudioType().SetSplitterType(SplitterTypeOgg);
    setting.GetAudioType().GetAudioCodec().SetSampleRate(48000);

    CAudioRecordingProbe job;
    UDirectShowBridge::Apply(setting, job);
    EXPECT_STREQ(job.mAudioSource, "USB Microphone");
    EXPECT_STREQ(job.mAudioConnector, "Line In");
    EXPECT_STREQ(job.mFilePath, "/out/voice.ogg");
    EXPECT_EQ(job.mContainer, SplitterTypeOgg);
    EXPECT_EQ(job.mSampleRate, 48000u);

    // The source alone touches nothing else.
    CAudioRecordingProbe source;
    CAudioSource other;
    other.SetDevice("Webcam");
    // An empty line is a value too and has to arrive as an empty string.
    other.SetConnector("");
    UDirectShowBridge::Apply(other, source);
    EXPECT_STREQ(source.mAudioSource, "Webcam");
    EXPECT_STREQ(source.mAudioConnector, "");
    EXPECT_STREQ(source.mFilePath, "");
    EXPECT_EQ(source.mContainer, SplitterTypeWav);
}

TEST(DirectShowBridge, ASlideShowsSlidesSizeAndSoundTrack)
{
    CSlideShow show;
    ASSERT_TRUE(show.AddSlide(NewSlide("/pictures/one.png")));
    // This entry has no picture. It is left out of the slides handed over but still counts in the
    // duration: three entries of 2 seconds make 6 seconds although only two slides are shown.
    ASSERT_TRUE(show.AddSlide(NewSlide("")));
    CSlideInfo* wide = NewSlide("/pictures/two.jpg");
    wide->SetAspectRatio(16.0 / 9.0);
    ASSERT_TRUE(show.AddSlide(wide));
    show.SetSlideDuration(2.0);
    show.GetInputFile().SetFilePath("/sound/track.wav");
    show.GetVideoInput().SetSplitterType(SplitterTypeWav);
    show.GetVideoInput().GetAudioInfo().SetAudioType(AudioTypePcm);
    show.GetVideoType().GetVideoOutput().SetWidth(352);
    show.GetVideoType().GetVideoOutput().SetHeight(288);
    show.GetOutputFile().SetFilePath("/out/show.avi");

    // Played: the slides at the output's size, the empty entry left out, and the sound track.
    CSlideShowPlaybackAdministrator player;
    UDirectShowBridge::Apply(show, player);
    EXPECT_EQ(player.GetSlideWidth(), 352);
    EXPECT_EQ(player.GetSlideHeight(), 288);
    ASSERT_EQ(player.GetSlideCount(), 2);
    EXPECT_STREQ(player.GetSlide(0)->path, "/pictures/one.png");
    // A slide without a ratio of its own passes 0 on, and the ratio set on the second stays with
    // that slide.
    EXPECT_EQ(player.GetSlide(0)->aspectRatio, 0);
    EXPECT_EQ(player.GetSlide(0)->duration, 2.0);
    EXPECT_STREQ(player.GetSlide(1)->path, "/pictures/two.jpg");
    EXPECT_EQ(player.GetSlide(1)->aspectRatio, 16.0 / 9.0);
    EXPECT_STREQ(player.GetAudioFile(), "/sound/track.wav");
    EXPECT_EQ(player.GetAudioFileSplitterType(), SplitterTypeWav);
    EXPECT_EQ(player.GetAudioFileAudioType(), AudioTypePcm);

    // Written: to AVI at the output's size, to Windows Media at 640 x 480; the duration is the longer of
    // the slides' (three of two seconds) and the sound track's.
    struct SCase
    {
        // In the first two cases the slides' 6 seconds outlast the 4.5 of the sound track; in the
        // third the sound track's 7.5 seconds win. The container decides the size the slides are
        // drawn at and has no part in the duration.
        LONG container;
        double soundTrack;
        unsigned short width, height;
        double duration;
    } cases[] = {
        {SplitterTypeAvi, 4.5, 352, 288, 6.0},
        {SplitterTypeWindowsMedia, 4.5, 640, 480, 6.0},
        {SplitterTypeAvi, 7.5, 352, 288, 7.5},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.container);
        show.GetVideoType().SetSplitterType(c.container);
        show.GetVideoInput().SetDuration(c.soundTrack);
        CSlideShowWriterProbe writer;
        UDirectShowBridge::Apply(show, writer);
        EXPECT_EQ(writer.GetSlideWidth(), c.width);
        EXPECT_EQ(writer.GetSlideHeight(), c.height);
        EXPECT_EQ(writer.GetSlideCount(), 2);
        EXPECT_STREQ(writer.GetAudioFile(), "/sound/track.wav");
        EXPECT_EQ(writer.mInputDuration, c.duration);
        EXPECT_EQ(writer.mContainer, c.container);
        // For Windows Media too the writer keeps the output's width of 352; only the size of the
        // slides changes to 640 x 480.
        EXPECT_EQ(writer.mWidth, 352);
        EXPECT_STREQ(writer.mFilePath, "/out/show.avi");
    }
}

TEST(DirectShowBridge, AnAppliedSlideShowWritesItsSlides)
{
    StDirectShow com;
    CModuleHome home;
    CTaskWindow window;
    const std::string output = OutputFolder(home) + "/show.avi";
    CSlideShow show;
    ASSERT_TRUE(show.AddSlide(NewSlide(Clip("picture.png").c_str())));
    ASSERT_TRUE(show.AddSlide(NewSlide(Clip("picture.jpg").c_str())));
    show.SetSlideDuration(1.0);
    show.GetOutputFile().SetFilePath(output.c_str());
    CVideoType& type = show.GetVideoType();
    type.SetSplitterType(SplitterTypeAvi);
    type.GetVideoCodec().SetVideoType(VideoTypeMotionJpeg);
    type.GetVideoOutput().SetWidth(192);
    type.GetVideoOutput().SetHeight(144);
    type.GetVideoOutput().SetFrameRate(10);

    CSlideShowVideoWriterAdministrator task;
    UDirectShowBridge::Apply(show, task);
    ASSERT_TRUE(window.RunToCompletion(task));
    task.Release();
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name,width,height"), "mjpeg\n192\n144");
    // Two slides of one second each. The tolerance allows for about two frames at 10 frames a
    // second.
    EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), 2.0, 0.25);
    // The show was given no sound file, so the written clip must have no audio stream, and the
    // probe returns nothing for it.
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), "");
}
