// The muxes in whole graphs: AVI Mux interleaves pictures and sound on new input pins and reports what
// it has written, DV Mux makes a DV stream, the WAV mux tells the time passed, and a graph stopped before
// its end leaves the file that was there as it was.

#include "../../filters/tests/MediaProbe.h"
#include "com/ClassRegistry.h"
#include "dshow/dshow.h"
#include "WritingGraph.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

extern char** environ;

namespace
{

const REFERENCE_TIME kFrame = 400000;

class MuxTest : public CWritingTest
{
protected:
    // Source pictures and tone through MJPEG and PCM into AVI Mux and the File Writer.
    struct SAviGraph
    {
        SAviGraph(const std::string& path, int frames, bool repeat = false)
        {
            video = graph.AddSource(u"Video", PatternType(160, 120, kFrame),
                                    PatternFrames(160, 120, frames, kFrame));
            audio = graph.AddSource(u"Audio", ToneType(22050, 1), ToneSamples(22050, 1, frames * 0.04));
            video->SetRepeat(repeat);
            audio->SetRepeat(repeat);
            encoder = CreateCompressor(CLSID_VideoCompressorCategory, u"MJPEG Compressor");
            mux = CreateFilter(CLSID_AviDest);
            graph.Add(encoder, u"Encoder");
            graph.Add(mux, u"Avi Mux");
            writer = graph.AddFileWriter(CLSID_FileWriter, path);
        }
        ~SAviGraph()
        {
            encoder->Release();
            mux->Release();
        }
        HRESULT Connect()
        {
            HRESULT hr = graph.Connect(video, encoder);
            IPin* compressed = PinOf(encoder, PINDIR_OUTPUT);
            IPin* first = PinOf(mux, PINDIR_INPUT, 0);
            if (SUCCEEDED(hr))
                hr = graph.Connect(compressed, first);
            IPin* second = PinOf(mux, PINDIR_INPUT, 1); // there once the first is connected
            if (SUCCEEDED(hr))
                hr = graph.Connect(audio, second);
            IPin* output = PinOf(mux, PINDIR_OUTPUT);
            if (SUCCEEDED(hr))
                hr = graph.Connect(output, writer);
            for (IPin* pin : {compressed, first, second, output})
                if (pin)
                    pin->Release();
            return hr;
        }

        CWritingGraph graph;
        CTestSourceStream* video;
        CTestSourceStream* audio;
        IBaseFilter* encoder;
        IBaseFilter* mux;
        IBaseFilter* writer;
    };
};

TEST_F(MuxTest, AviMuxInterleavesPicturesAndSoundOnPinsThatAppearAsTheyConnect)
{
    const std::string path = Path("both.avi");
    for (InterleavingMode mode : {INTERLEAVE_FULL, INTERLEAVE_NONE})
    {
        {
            SAviGraph avi(path, 25);
            IConfigInterleaving* interleaving = nullptr;
            ASSERT_EQ(
                avi.mux->QueryInterface(IID_IConfigInterleaving, reinterpret_cast<void**>(&interleaving)),
                S_OK);
            EXPECT_EQ(interleaving->put_Mode(mode), S_OK);
            const REFERENCE_TIME period = UNITS / 2, preroll = 0;
            EXPECT_EQ(interleaving->put_Interleaving(&period, &preroll), S_OK);
            interleaving->Release();

            IPin* first = PinOf(avi.mux, PINDIR_INPUT, 0);
            EXPECT_EQ(PinName(first), u"Input 01");
            EXPECT_EQ(PinOf(avi.mux, PINDIR_INPUT, 1), nullptr);
            first->Release();
            ASSERT_EQ(avi.Connect(), S_OK);
            IPin* third = PinOf(avi.mux, PINDIR_INPUT, 2);
            ASSERT_NE(third, nullptr);
            EXPECT_EQ(PinName(third), u"Input 03"); // free for one more stream
            third->Release();

            ASSERT_EQ(avi.graph.Run(20000), S_OK);
            // The progress of the writing reaches the graph's sink too: the file writer asks the mux.
            IMediaSeeking* seeking = nullptr;
            ASSERT_EQ(avi.writer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)),
                      S_OK);
            LONGLONG position = 0, duration = 0;
            EXPECT_EQ(seeking->GetCurrentPosition(&position), S_OK);
            EXPECT_EQ(position, 25 * kFrame);
            EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
            EXPECT_EQ(duration, 25 * kFrame); // the sources' length
            seeking->Release();
        }
        SProbedFile probed;
        ASSERT_TRUE(ProbeMedia(path, &probed));
        ASSERT_NE(probed.First("video"), nullptr);
        ASSERT_NE(probed.First("audio"), nullptr);
        EXPECT_EQ(probed.First("video")->codec, "mjpeg");
        EXPECT_EQ(probed.First("video")->frames, 25);
        EXPECT_EQ(probed.First("audio")->codec, "pcm_s16le");
        EXPECT_EQ(probed.First("audio")->samples, 22050);
        EXPECT_NEAR(probed.duration, 1.0, 0.05);
    }
}

TEST_F(MuxTest, AnExportStoppedHalfWayLeavesTheFileThatWasThere)
{
    const fs::path target = mFolder / "kept.avi";
    std::ofstream(target) << "the film of yesterday";
    {
        SAviGraph avi(target.string(), 10, true); // without end
        ASSERT_EQ(avi.Connect(), S_OK);
        ASSERT_EQ(avi.graph.Control()->Run(), S_OK);
        IMediaSeeking* seeking = nullptr;
        avi.mux->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
        LONGLONG position = 0;
        for (int i = 0; i < 400 && position < 2 * UNITS; ++i)
        {
            Sleep(5);
            seeking->GetCurrentPosition(&position);
        }
        seeking->Release();
        EXPECT_GE(position, 2 * UNITS);
        ASSERT_EQ(avi.graph.Control()->Stop(), S_OK);
    }
    std::stringstream text;
    text << std::ifstream(target).rdbuf();
    EXPECT_EQ(text.str(), "the film of yesterday");
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
}

// Run by the test below in a process of its own, which it kills while the file is being written.
TEST_F(MuxTest, DISABLED_WritesWithoutEnd)
{
    const char* target = std::getenv("FELDANA_TEST_TARGET");
    ASSERT_NE(target, nullptr);
    SAviGraph avi(target, 10, true);
    ASSERT_EQ(avi.Connect(), S_OK);
    ASSERT_EQ(avi.graph.Control()->Run(), S_OK);
    for (int i = 0; i < 600; ++i) // killed long before
        Sleep(50);
}

TEST_F(MuxTest, AnExportKilledHalfWayLeavesTheFileThatWasThere)
{
    const fs::path target = mFolder / "kept.avi";
    std::ofstream(target) << "the film of yesterday";
    ::setenv("FELDANA_TEST_TARGET", target.c_str(), 1);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const char* argv[] = {self.c_str(), "--gtest_filter=MuxTest.DISABLED_WritesWithoutEnd",
                          "--gtest_also_run_disabled_tests", nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    ::unsetenv("FELDANA_TEST_TARGET");
    // Until the new file beside the target holds a good part of a file.
    auto written = [&]
    {
        for (const auto& entry : fs::directory_iterator(mFolder))
            if (entry.path() != target && fs::file_size(entry.path()) > 200000)
                return true;
        return false;
    };
    for (int i = 0; i < 400 && !written(); ++i)
        Sleep(25);
    EXPECT_TRUE(written());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    std::stringstream text;
    text << std::ifstream(target).rdbuf();
    EXPECT_EQ(text.str(), "the film of yesterday");
}

TEST_F(MuxTest, TheWavMuxTellsTheTimePassed)
{
    const std::string path = Path("tone.wav");
    CWritingGraph graph;
    IPin* tone = graph.AddSource(u"Audio", ToneType(44100, 2), ToneSamples(44100, 2, 0.7));
    IBaseFilter* mux = CreateFilter(CLSID_OutsideWavMux);
    graph.Add(mux, u"Wav Mux");
    IBaseFilter* writer = graph.AddFileWriter(CLSID_FileWriter, path);
    ASSERT_EQ(graph.Connect(tone, mux), S_OK);
    IPin* output = PinOf(mux, PINDIR_OUTPUT);
    ASSERT_EQ(graph.Connect(output, writer), S_OK);
    ASSERT_EQ(graph.Run(10000), S_OK);
    IPassTime* passTime = nullptr;
    ASSERT_EQ(mux->QueryInterface(IID_IPassTime, reinterpret_cast<void**>(&passTime)), S_OK);
    double seconds = 0;
    EXPECT_EQ(passTime->GetPassTime(&seconds), S_OK);
    EXPECT_NEAR(seconds, 0.7, 1e-6);
    passTime->Release();
    output->Release();
    mux->Release();
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    ASSERT_NE(probed.First("audio"), nullptr);
    EXPECT_EQ(probed.First("audio")->samples, 30870);
}

TEST_F(MuxTest, DvMuxMakesADvStreamOfPicturesAndSound)
{
    const std::string path = Path("camera.dv");
    CWritingGraph graph;
    const REFERENCE_TIME frame = 333667;
    IPin* video = graph.AddSource(u"Video", PatternType(720, 480, frame), PatternFrames(720, 480, 6, frame));
    IPin* audio = graph.AddSource(u"Audio", ToneType(48000, 2), ToneSamples(48000, 2, 6 * 0.0333667));
    IBaseFilter* encoder = CreateCompressor(CLSID_VideoCompressorCategory, u"DV Video Encoder");
    IBaseFilter* mux = CreateFilter(CLSID_DVMux);
    graph.Add(encoder, u"DV Encoder");
    graph.Add(mux, u"DV Mux");
    IBaseFilter* writer = graph.AddFileWriter(CLSID_FileWriter, path);
    ASSERT_EQ(graph.Connect(video, encoder), S_OK);
    IPin* compressed = PinOf(encoder, PINDIR_OUTPUT);
    IPin* videoIn = PinOf(mux, PINDIR_INPUT, 0);
    IPin* audioIn = PinOf(mux, PINDIR_INPUT, 1);
    EXPECT_EQ(PinName(videoIn), u"Video");
    EXPECT_EQ(PinName(audioIn), u"Audio");
    EXPECT_TRUE(FAILED(graph.Connect(audio, videoIn))); // each pin its kind
    ASSERT_EQ(graph.Connect(compressed, videoIn), S_OK);
    ASSERT_EQ(graph.Connect(audio, audioIn), S_OK);
    IPin* output = PinOf(mux, PINDIR_OUTPUT);
    ASSERT_EQ(graph.Connect(output, writer), S_OK);
    ASSERT_EQ(graph.Run(20000), S_OK);
    for (IPin* pin : {compressed, videoIn, audioIn, output})
        pin->Release();
    encoder->Release();
    mux->Release();

    EXPECT_EQ(fs::file_size(path) % 120000, 0u); // whole frames of 525 lines
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    ASSERT_NE(probed.First("video"), nullptr);
    ASSERT_NE(probed.First("audio"), nullptr);
    EXPECT_EQ(probed.First("video")->codec, "dvvideo");
    EXPECT_EQ(probed.First("video")->width, 720);
    EXPECT_EQ(probed.First("audio")->sampleRate, 48000);
    EXPECT_GE(probed.First("video")->frames, 5);
}

} // namespace
