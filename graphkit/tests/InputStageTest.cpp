// The file input stages over the test clips of every container: each stage delivers the decoded video
// and sound with the decoders it settled on by trying the container's candidates, and reads the decoded
// formats; the streams that are not wanted are not looked for; a stage that cannot be built is gone.
// The slide-show stage with its sound track.

#include "EngineFixture.h"

#include "graphkit/DecoderFilter.h"
#include "graphkit/FileInputFilters.h"
#include "graphkit/PinFormats.h"
#include "graphkit/SlideShowInputFilters.h"
#include "graphkit/SplitterFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
struct SStageCase
{
    ESplitterType container;
    const char* clip;
    LONG videoType; // what the stage settled on; -1: no video pin
    LONG audioType; // -1: no audio pin
    unsigned short width, height;
    double frameRate;
    ULONG sampleRate;
    unsigned short channels;
};

bool Delivers(CFilterPin* pin, bool video)
{
    return video ? HasRenderableVideo(pin) : HasPcmAudio(pin);
}
} // namespace

TEST(InputStages, EachContainersStageMakesTheClipsStreamsPlayable)
{
    CModuleHome home({"sourcefilters"});
    const SStageCase cases[] = {
        {SplitterTypeAvi, "avi-mjpeg-pcm.avi", 9, 0, 320, 240, 25, 44100, 2},
        {SplitterTypeAvi, "avi-yuy2.avi", 0, -1, 160, 120, 10, 0, 0},
        {SplitterTypeAvi, "avi-msmpeg4-adpcm.avi", 12, 8, 160, 120, 25, 22050, 2},
        {SplitterTypeMpeg1, "mpg-mpeg1-mp2.mpg", 10, 5, 352, 240, 29.97, 44100, 2},
        {SplitterTypeMpeg2, "vob-mpeg2-mp2-16x9.vob", 10, 5, 352, 288, 25, 48000, 2},
        {SplitterTypeWindowsMedia, "wmv-wmv2-wma2.wmv", 13, 6, 320, 240, 25, 44100, 2},
        {SplitterTypeWav, "wav-pcm16.wav", -1, 0, 0, 0, 0, 44100, 2},
        {SplitterTypeWav, "wav-adpcm.wav", -1, 8, 0, 0, 0, 22050, 1},
        {SplitterTypeQuickTime, "mov-mpeg4-pcm.mov", 0, 0, 176, 144, 25, 44100, 2},
        {SplitterTypeWindowsMediaSource, "wmv-wmv2-wma2.wmv", 13, 6, 320, 240, 25, 44100, 2},
        {SplitterTypeWindowsMediaSource, "wmv-audio-first.wmv", 13, 6, 176, 144, 15, 22050, 1},
        {SplitterTypeOgg, "ogg-vorbis.ogg", -1, 1000, 0, 0, 0, 44100, 2},
        {SplitterTypeAc3, "ac3-stereo.ac3", -1, 1001, 0, 0, 0, 48000, 2},
    };
    for (const SStageCase& c : cases)
    {
        SCOPED_TRACE(c.clip);
        SCOPED_TRACE(c.container);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        CFileInputFilters* stage = UFiltersUtils::TestFileInputFilters(
            &graph, Clip(c.clip).c_str(), c.container, EVideoType(0), EAudioType(0));
        ASSERT_NE(stage, nullptr);
        std::unique_ptr<CFileInputFilters> owned(stage);
        ASSERT_EQ(stage->GetVideoPin() != nullptr, c.videoType >= 0);
        ASSERT_EQ(stage->GetAudioPin() != nullptr, c.audioType >= 0);
        if (c.videoType >= 0)
        {
            EXPECT_EQ(stage->GetVideoType(), c.videoType);
            EXPECT_TRUE(Delivers(stage->GetVideoPin(), true));
            EXPECT_EQ(stage->GetWidth(), c.width);
            EXPECT_EQ(stage->GetHeight(), c.height);
            EXPECT_NEAR(stage->GetFrameRate(), c.frameRate, 0.01);
        }
        if (c.audioType >= 0)
        {
            EXPECT_EQ(stage->GetAudioType(), c.audioType);
            EXPECT_TRUE(Delivers(stage->GetAudioPin(), false));
            EXPECT_EQ(stage->GetSampleRate(), c.sampleRate);
            EXPECT_EQ(stage->GetChannelCount(), c.channels);
            EXPECT_EQ(stage->GetBitsPerSample(), 16);
        }
        stage->DisconnectFilters();
        stage->Release();
        EXPECT_FALSE(InGraph(graph, "File"));
    }
}

TEST(InputStages, ADivxClipTakesTheFirstCandidateThatConnects)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    std::unique_ptr<CFileInputFilters> stage(UFiltersUtils::TestFileInputFilters(
        &graph, Clip("avi-mpeg4-mp3.avi").c_str(), SplitterTypeAvi, EVideoType(0), EAudioType(0)));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetVideoType(), 3);
    EXPECT_EQ(stage->GetAudioType(), 4);
}

TEST(InputStages, OnlyTheContainersWithAStageHaveOne)
{
    for (LONG type : {1, 2, 3, 4, 5, 6, 12, 1000, 1001})
    {
        std::unique_ptr<CFileInputFilters> stage(
            UFiltersUtils::CreateFileInputFilters(nullptr, ESplitterType(type)));
        EXPECT_NE(stage, nullptr) << type;
    }
    for (LONG type : {0, 7, 8, 9, 10, 11, 13, 999})
        EXPECT_EQ(UFiltersUtils::CreateFileInputFilters(nullptr, ESplitterType(type)), nullptr) << type;

    CFileInputFilters* none = nullptr;
    EXPECT_FALSE(UFiltersUtils::TestRun(none, "/any", EVideoType(0), EAudioType(0)));
}

TEST(InputStages, AFailedTestRunLeavesNoStageBehind)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CFileInputFilters* stage = UFiltersUtils::CreateFileInputFilters(&graph, SplitterTypeWav);
    ASSERT_FALSE(
        UFiltersUtils::TestRun(stage, Clip("avi-mjpeg-pcm.avi").c_str(), EVideoType(0), EAudioType(0)));
    EXPECT_EQ(stage, nullptr);
    EXPECT_FALSE(InGraph(graph, "File"));
    EXPECT_FALSE(InGraph(graph, "Splitter"));
    EXPECT_EQ(UFiltersUtils::TestFileInputFilters(&graph, "/nonexistent.wav", SplitterTypeWav, EVideoType(0),
                                                  EAudioType(0)),
              nullptr);
}

TEST(InputStages, TheDecoderNumbersDecideWhatIsTried)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    const std::string clip = Clip("avi-msmpeg4-adpcm.avi");
    // No video wanted: no video decoder is looked for.
    std::unique_ptr<CFileInputFilters> sound(UFiltersUtils::TestFileInputFilters(
        &graph, clip.c_str(), SplitterTypeAvi, VideoTypeNone, EAudioType(0)));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetVideoDecoder(), nullptr);
    EXPECT_EQ(sound->GetVideoType(), VideoTypeNone);
    EXPECT_NE(sound->GetAudioDecoder(), nullptr);
    sound.reset();

    // An explicit decoder is the only one tried; one that does not take the stream fails that stream.
    std::unique_ptr<CFileInputFilters> explicitTypes(UFiltersUtils::TestFileInputFilters(
        &graph, clip.c_str(), SplitterTypeAvi, VideoTypeMpeg4, AudioTypeMp3));
    ASSERT_NE(explicitTypes, nullptr);
    EXPECT_NE(explicitTypes->GetVideoDecoder(), nullptr);
    EXPECT_EQ(explicitTypes->GetAudioDecoder(), nullptr);
    explicitTypes.reset();

    // Sound of type 1 while it is wanted: nothing is tried, and a file of sound alone has nothing left.
    std::unique_ptr<CFileInputFilters> wav(UFiltersUtils::CreateFileInputFilters(&graph, SplitterTypeWav));
    wav->SetFilePath(Clip("wav-adpcm.wav").c_str());
    wav->SetAudioType(EAudioType(1));
    EXPECT_FALSE(wav->Create());
    EXPECT_EQ(wav->GetAudioDecoder(), nullptr);
    // PCM asked for: the stream is taken as it is, and nothing is played.
    wav->Release();
    wav->SetAudioType(AudioTypePcm);
    EXPECT_TRUE(wav->Create());
    EXPECT_EQ(wav->GetAudioDecoder(), nullptr);
    EXPECT_FALSE(HasPcmAudio(wav->GetAudioPin()));
}

TEST(InputStages, TheSlideShowWithItsSoundTrack)
{
    CModuleHome home({"stillfilter"});
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CSlideShowInputFilters stage(&graph);
    stage.AddSlide(Clip("picture.png").c_str(), 0.0, 1.0);
    ASSERT_TRUE(stage.Create());
    EXPECT_NE(stage.GetVideoPin()->GetPin(), nullptr);
    EXPECT_EQ(stage.GetAudioPin(), nullptr);
    EXPECT_TRUE(InGraph(graph, "Slide Shows"));

    stage.Release();
    stage.AddSlide(Clip("picture.png").c_str(), 0.0, 1.0);
    stage.SetAudioFile(Clip("wav-adpcm.wav").c_str());
    stage.SetAudioFileSplitterType(SplitterTypeWav);
    stage.SetAudioFileAudioType(EAudioType(0));
    ASSERT_TRUE(stage.Create());
    ASSERT_NE(stage.GetSoundTrack(), nullptr);
    EXPECT_TRUE(HasPcmAudio(stage.GetAudioPin()));
    EXPECT_EQ(stage.GetSoundTrack()->GetVideoType(), VideoTypeNone);

    // A sound track that cannot be read fails the stage.
    stage.Release();
    stage.SetAudioFile("/nonexistent.wav");
    EXPECT_FALSE(stage.Create());
    EXPECT_EQ(stage.GetSoundTrack(), nullptr);
}
