// Slide shows of the test pictures: played with a WAV sound track, and written to AVI files that ffprobe
// reads back, with progress; the slides are the build's own.

#include "EngineFixture.h"

#include "graphkit/InputStage.h"
#include "graphkit/SlideShowAdministrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
const char* const kPictures[] = {"picture.bmp", "picture.jpg", "picture.png", "picture.gif"};

void AddPictures(CSlideShowHandler& show, double duration)
{
    for (const char* picture : kPictures)
        show.AddSlide(Clip(picture).c_str(), 0.0, duration);
}
} // namespace

TEST(SlideShow, PlaysThePicturesWithTheSoundTrackToTheEnd)
{
    CModuleHome home;
    ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
    CTaskWindow window;
    CSlideShowPlaybackAdministrator show;
    AddPictures(show, 0.25);
    show.SetAudioFile(Clip("wav-pcm16.wav").c_str());
    show.SetAudioFileSplitterType(SplitterTypeWav);
    show.SetAudioFileAudioType(EAudioType(0));
    ASSERT_TRUE(window.RunToCompletion(show, 30));
    EXPECT_TRUE(InGraph(*show.GetGraph(), "Slide Shows"));
    EXPECT_NE(show.GetInputStage()->GetAudioPin(), nullptr);
    // The slides went to the build: a second one has none to show.
    EXPECT_EQ(show.GetSlideCount(), 0);
    show.Release();
    ::unsetenv("FELDANA_RENDER_NOTHING");
}

TEST(SlideShow, WrittenToAviWithAndWithoutSoundTrack)
{
    CModuleHome home;
    CTaskWindow window;
    const std::string folder = OutputFolder(home);
    for (bool sound : {true, false})
    {
        SCOPED_TRACE(sound);
        const std::string output = folder + (sound ? "/with-sound.avi" : "/silent.avi");
        CSlideShowVideoWriterAdministrator writer;
        AddPictures(writer, 0.5);
        if (sound)
        {
            writer.SetAudioFile(Clip("wav-pcm16.wav").c_str());
            writer.SetAudioFileSplitterType(SplitterTypeWav);
            writer.SetAudioFileAudioType(EAudioType(0));
        }
        writer.SetFilePath(output.c_str());
        writer.SetSplitterType(SplitterTypeAvi);
        writer.SetVideoType(VideoTypeMotionJpeg);
        writer.SetAudioType(AudioTypePcm);
        writer.SetSampleRate(22050);
        writer.SetChannelCount(2);
        writer.SetBitsPerSample(16);
        writer.SetWidth(320);
        writer.SetHeight(240);
        writer.SetFrameRate(10);
        writer.SetInputDuration(2.0);
        EXPECT_EQ(writer.GetProgress(), 0);
        EXPECT_STREQ(writer.GetText(), "Writing Slides...");
        double progress = 0;
        ASSERT_TRUE(
            window.RunToCompletion(writer, 60, [&] { progress = std::max(progress, writer.GetProgress()); }));
        writer.Release();
        EXPECT_NEAR(progress, 1.0, 0.15);

        EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "mjpeg");
        EXPECT_EQ(ProbeEntry(output, "v", "width,height"), "320\n240");
        EXPECT_NEAR(std::atoi(ProbeEntry(output, "v", "nb_read_frames").c_str()), 20, 1);
        EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), sound ? "pcm_s16le" : "");
        // The slides show one after the other: the first and the last picture differ.
        EXPECT_GT(MeanDifference(Picture(output, ""), Picture(output, "select=eq(n\\,19)")), 1);

        // Built again without adding the slides: there is nothing to show.
        EXPECT_EQ(writer.GetSlideCount(), 0);
    }
}
