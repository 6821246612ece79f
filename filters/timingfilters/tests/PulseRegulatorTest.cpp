// The pulse regulator behind the QuickTime source on clips of 30, 29.97 and irregular frame rates, and on
// given samples: one frame per slot of the output grid, repeats and drops where the frames fall, the field
// repair of repeats, re-timing, the rate it finds, its page and its module.

#include "filters/common/testing/FilterTesting.h"
#include "filters/common/VideoTypes.h"
#include "filters/sourcefilters/QuickTimeDecoderFilter.h"
#include "filters/timingfilters/PulseRegulatorFilter.h"
#include "filters/timingfilters/timingfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "com/ClassRegistry.h"
#include "corekit/FieldRemover.h"
#include "dshow/Events.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>

using namespace filtertesting;

namespace
{
IBaseFilter* NewRegulator(double rate, bool regulate)
{
    HRESULT hr = S_OK;
    CUnknown* made = CPulseRegulatorFilter::CreateInstance(nullptr, &hr);
    IBaseFilter* filter = nullptr;
    made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    IPulseRegulator* regulator = nullptr;
    filter->QueryInterface(IID_IPulseRegulator, reinterpret_cast<void**>(&regulator));
    regulator->SetFrameRate(rate);
    regulator->SetRegulate(regulate);
    regulator->Release();
    return filter;
}

IBaseFilter* NewMovie(const std::string& clip)
{
    HRESULT hr = S_OK;
    CUnknown* made = CQuickTimeDecoderFilter::CreateInstance(nullptr, &hr);
    IBaseFilter* filter = nullptr;
    made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    IFileSourceFilter* file = nullptr;
    filter->QueryInterface(IID_PPV_ARGS(&file));
    const std::string path = MediaPath(clip);
    std::u16string wide(path.begin(), path.end());
    EXPECT_EQ(file->Load(wide.c_str(), nullptr), S_OK);
    file->Release();
    return filter;
}

// What came out of the movie's video pin, through the filter when one is given.
struct SChain
{
    std::vector<SReceivedSample> frames;
    CMediaType output;
};

// The movie's video pin through the filters, in order, into the last one's first input.
HRESULT PlayMovie(const std::string& clip, std::initializer_list<IBaseFilter*> chain,
                  CMediaType* lastType = nullptr)
{
    IBaseFilter* movie = NewMovie(clip);
    IGraphBuilder* graph = nullptr;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph));
    graph->AddFilter(movie, u"Movie");
    IPin* out = FindFilterPin(movie, PINDIR_OUTPUT, 0);
    HRESULT hr = S_OK;
    int index = 0;
    for (IBaseFilter* filter : chain)
    {
        const std::u16string name = u"Filter " + std::u16string(1, char16_t(u'0' + index++));
        graph->AddFilter(filter, name.c_str());
        IPin* in = FindFilterPin(filter, PINDIR_INPUT);
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(out, in, nullptr);
        if (SUCCEEDED(hr) && lastType && filter == *(chain.end() - 1))
        {
            AM_MEDIA_TYPE connected{};
            if (SUCCEEDED(in->ConnectionMediaType(&connected)))
            {
                *lastType = connected;
                FreeMediaType(connected);
            }
        }
        in->Release();
        out->Release();
        out = FindFilterPin(filter, PINDIR_OUTPUT);
        if (!out)
            break;
    }
    if (out)
        out->Release();
    if (SUCCEEDED(hr))
        hr = RunGraph(graph, 20000);
    graph->Release();
    movie->Release();
    return hr;
}

SChain PlayMovie(const std::string& clip, IBaseFilter* filter)
{
    SChain chain;
    CTestSink* sink = CTestSink::Create();
    EXPECT_EQ(filter ? PlayMovie(clip, {filter, sink}, &chain.output)
                     : PlayMovie(clip, {sink}, &chain.output),
              S_OK)
        << clip;
    chain.frames = sink->Samples();
    sink->Release();
    return chain;
}

// The input frame that fills each slot of a grid of the rate: each frame fills the slots from where the
// one before ended up to the first its end no longer covers; a frame that ends in a filled slot fills none.
std::vector<size_t> SlotFrames(const std::vector<SReceivedSample>& input, double rate)
{
    std::vector<size_t> slots;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto end = size_t(std::floor(double(input[i].stop) * rate * 1e-7 + 0.5));
        while (slots.size() < end)
            slots.push_back(i);
    }
    return slots;
}

void ExpectOneFramePerSlot(const std::vector<SReceivedSample>& output, double rate)
{
    for (size_t k = 0; k < output.size(); ++k)
    {
        EXPECT_EQ(output[k].start, REFERENCE_TIME(double(k) / rate * 1e7 + 0.5)) << k;
        EXPECT_EQ(output[k].stop, REFERENCE_TIME(double(k + 1) / rate * 1e7 + 0.5)) << k;
        EXPECT_FALSE(output[k].discontinuity) << k;
    }
}

REFERENCE_TIME FrameTime(CMediaType type)
{
    return *UVideoTypes::FrameTime(type);
}
} // namespace

TEST(PulseRegulator, PutsTheFramesOfEveryClipOnTheGridOfTheOutputRate)
{
    struct SClip
    {
        const char* clip;
        size_t slots; // ffprobe's duration at 25 frames a second
    };
    for (SClip c :
         {SClip{"mov-mpeg4-odd-pcm.mov", 75}, {"mov-mpeg4-ntsc.mov", 50}, {"mov-mpeg4-irregular.mov", 50}})
    {
        SCOPED_TRACE(c.clip);
        const std::vector<SReceivedSample> input = PlayMovie(c.clip, nullptr).frames;
        ASSERT_EQ(int(input.size()), std::stoi(Probe(MediaPath(c.clip), "v", "nb_read_packets", true)));
        IBaseFilter* regulator = NewRegulator(25.0, true);
        const SChain regulated = PlayMovie(c.clip, regulator);
        regulator->Release();

        const std::vector<size_t> slots = SlotFrames(input, 25.0);
        EXPECT_EQ(slots.size(), c.slots);
        ASSERT_EQ(regulated.frames.size(), slots.size());
        ExpectOneFramePerSlot(regulated.frames, 25.0);
        size_t repeats = 0;
        for (size_t k = 0; k < slots.size(); ++k)
        {
            EXPECT_TRUE(regulated.frames[k].data == input[slots[k]].data) << "slot " << k;
            repeats += k > 0 && slots[k] == slots[k - 1];
        }
        const size_t dropped = input.size() - (slots.size() - repeats);
        // 30 frames a second lose one frame in six; the irregular clip's long frames fill two slots.
        if (std::string(c.clip) == "mov-mpeg4-odd-pcm.mov")
        {
            EXPECT_EQ(repeats, 0u);
            EXPECT_EQ(dropped, 15u);
        }
        if (std::string(c.clip) == "mov-mpeg4-irregular.mov")
        {
            EXPECT_GT(repeats, 0u);
        }
        // The writer downstream is told the grid's rate.
        EXPECT_EQ(FrameTime(regulated.output), 400000);
    }
}

TEST(PulseRegulator, ReTimingEndsEachFrameWhereTheNextBegins)
{
    const std::vector<SReceivedSample> input = PlayMovie("mov-mpeg4-irregular.mov", nullptr).frames;
    IBaseFilter* regulator = NewRegulator(25.0, false);
    const SChain retimed = PlayMovie("mov-mpeg4-irregular.mov", regulator);
    regulator->Release();
    ASSERT_EQ(retimed.frames.size(), input.size());
    for (size_t i = 0; i + 1 < input.size(); ++i)
    {
        EXPECT_EQ(retimed.frames[i].start, input[i].start) << i;
        EXPECT_EQ(retimed.frames[i].stop, input[i + 1].start) << i;
    }
    // The last frame lasts as long as the one before it.
    const size_t last = input.size() - 1;
    EXPECT_EQ(retimed.frames[last].stop - retimed.frames[last].start,
              input[last].start - input[last - 1].start);
    // Re-timing keeps the input's type.
    EXPECT_NE(FrameTime(retimed.output), 400000);
}

TEST(PulseRegulator, AnAviWrittenBehindItSaysTheGridsRateAndLastsAsLongAsTheInput)
{
    const std::string folder = TemporaryFolder();
    const std::string path = folder + "/regulated.avi";
    IBaseFilter* regulator = NewRegulator(25.0, true);
    IBaseFilter* mux = nullptr;
    IBaseFilter* writer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AviDest, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mux)), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&writer)), S_OK);
    IFileSinkFilter* sink = nullptr;
    ASSERT_EQ(writer->QueryInterface(IID_PPV_ARGS(&sink)), S_OK);
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(sink->SetFileName(wide.c_str(), nullptr), S_OK);
    sink->Release();
    // 29.97 frames a second for two seconds.
    EXPECT_EQ(PlayMovie("mov-mpeg4-ntsc.mov", {regulator, mux, writer}), S_OK);
    writer->Release();
    mux->Release();
    regulator->Release();

    EXPECT_EQ(Probe(path, "v", "r_frame_rate"), "25/1");
    EXPECT_EQ(Probe(path, "v", "nb_read_packets", true), "50");
    EXPECT_NEAR(std::stod(Probe(path, "v", "duration")),
                std::stod(Probe(MediaPath("mov-mpeg4-ntsc.mov"), "v", "duration")), 0.04);
    std::filesystem::remove_all(folder);
}

namespace
{
STestSample Frame(BYTE value, REFERENCE_TIME start, REFERENCE_TIME stop, bool stopValid = true,
                  size_t size = 64)
{
    STestSample sample;
    sample.data.assign(size, value);
    sample.start = start;
    sample.stop = stop;
    sample.stopValid = stopValid;
    return sample;
}

struct SRun
{
    std::vector<SReceivedSample> output;
    double rate = 0;
};

// The samples through a regulator of the rate into a test sink; the input type has the frame time.
SRun Regulate(double rate, bool regulate, std::vector<STestSample> samples, REFERENCE_TIME frameTime = 400000)
{
    SRun run;
    IBaseFilter* filter = NewRegulator(rate, regulate);
    {
        CFilterHarness harness(filter);
        CMediaType type = CTestSource::VideoType(4, 4);
        reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->AvgTimePerFrame = frameTime;
        // One buffer upstream: the regulator's input pin gives it the second that a held sample needs.
        harness.Source()->AddStream(u"Output", {type}, std::move(samples))->SetBufferCount(1);
        EXPECT_EQ(harness.Connect(&type), S_OK);
        EXPECT_EQ(harness.RunToCompletion(10000), S_OK);
        run.output = harness.Sink()->Samples();
        IPulseRegulator* regulator = nullptr;
        filter->QueryInterface(IID_IPulseRegulator, reinterpret_cast<void**>(&regulator));
        regulator->GetFrameRate(&run.rate);
        regulator->Release();
    }
    filter->Release();
    return run;
}
} // namespace

TEST(PulseRegulator, RepeatsAndDropsWhereTheFramesFall)
{
    // A first frame at 10 s fills every slot from 0 on.
    SRun run = Regulate(25.0, true, {Frame(7, 100000000, 100400000)});
    ASSERT_EQ(run.output.size(), 251u);
    ExpectOneFramePerSlot(run.output, 25.0);
    EXPECT_EQ(run.output[0].data, std::vector<BYTE>(64, 7));
    EXPECT_EQ(run.output[250].data, std::vector<BYTE>(64, 7));

    // Without a stop time a frame covers one period; a frame ending in a filled slot is dropped.
    run = Regulate(25.0, true,
                   {Frame(1, 0, 0, false), Frame(2, 400000, 0, false), Frame(3, 500000, 790000),
                    Frame(4, 800000, 1200000)});
    ASSERT_EQ(run.output.size(), 3u);
    EXPECT_EQ(run.output[1].data[0], 2);
    EXPECT_EQ(run.output[2].data[0], 4);

    // 15 frames a second to 30: each once more; 60 to 30: every second one goes.
    std::vector<STestSample> slow, fast;
    for (int i = 0; i < 6; ++i)
        slow.push_back(Frame(BYTE(i), i * 10000000LL / 15, (i + 1) * 10000000LL / 15));
    // (A tenth of a millisecond late, so that no end falls on the middle of a slot, where rounding decides.)
    for (int i = 0; i < 12; ++i)
        fast.push_back(Frame(BYTE(i), i * 10000000LL / 60 + 1000, (i + 1) * 10000000LL / 60 + 1000));
    run = Regulate(30.0, true, slow);
    ASSERT_EQ(run.output.size(), 12u);
    for (size_t k = 0; k < 12; ++k)
        EXPECT_EQ(run.output[k].data[0], k / 2) << k;
    run = Regulate(30.0, true, fast);
    ASSERT_EQ(run.output.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(run.output[k].data[0], 2 * k) << k;
}

TEST(PulseRegulator, TheRateIsTheInputsUntilOneIsSet)
{
    SRun run = Regulate(0.0, true, {Frame(1, 0, 400000), Frame(2, 400000, 800000)});
    EXPECT_DOUBLE_EQ(run.rate, 25.0);
    EXPECT_EQ(run.output.size(), 2u);
    // No frame time: a grid of 30 once the first frame comes.
    run = Regulate(0.0, true, {Frame(1, 0, 333333)}, 0);
    EXPECT_DOUBLE_EQ(run.rate, 30.0);
    ASSERT_EQ(run.output.size(), 1u);
    ExpectOneFramePerSlot(run.output, 30.0);
    // Re-timing needs no rate.
    run = Regulate(0.0, false, {Frame(1, 0, 333333)}, 0);
    EXPECT_DOUBLE_EQ(run.rate, 0.0);
}

TEST(PulseRegulator, ReTimingHoldsEachFrameUntilTheNext)
{
    SRun run = Regulate(25.0, false, {Frame(1, 5000000, 5100000)});
    ASSERT_EQ(run.output.size(), 1u);
    EXPECT_EQ(run.output[0].start, 5000000);
    EXPECT_EQ(run.output[0].stop, 5000000);
    run = Regulate(25.0, false, {Frame(1, 0, 10), Frame(2, 300000, 10), Frame(3, 1000000, 10)});
    ASSERT_EQ(run.output.size(), 3u);
    EXPECT_EQ(run.output[0].stop, 300000);
    EXPECT_EQ(run.output[1].stop, 1000000);
    EXPECT_EQ(run.output[2].stop, 1700000);
}

TEST(PulseRegulator, RepeatsOfInterlacedFramesLoseAField)
{
    // Two fields per sample, field 1 first; each line a value of its own.
    CMediaType type(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo2(&type, ColorYuy2, true, 8, 6);
    reinterpret_cast<VIDEOINFOHEADER2*>(type.Format())->dwInterlaceFlags =
        AMINTERLACE_IsInterlaced | AMINTERLACE_Field1First;
    STestSample frame = Frame(0, 0, 1200000, true, 8 * 6 * 2);
    for (size_t i = 0; i < frame.data.size(); ++i)
        frame.data[i] = BYTE(16 + (i / 16) * 30);
    IBaseFilter* filter = NewRegulator(25.0, true);
    {
        CFilterHarness harness(filter);
        harness.Source()->AddStream(u"Output", {type}, {frame});
        ASSERT_EQ(harness.Connect(&type), S_OK);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        std::vector<SReceivedSample> output = harness.Sink()->Samples();
        ASSERT_EQ(output.size(), 3u);
        // The frame itself goes out as it came; its repeats with field 1 kept.
        EXPECT_EQ(output[0].data, frame.data);
        std::vector<BYTE> repaired = frame.data;
        CFieldRemover remover;
        remover.SetVideoFrame(repaired.data(), ColorYuy2, 8, 6, false);
        remover.Process();
        EXPECT_NE(repaired, frame.data);
        EXPECT_EQ(output[1].data, repaired);
        EXPECT_EQ(output[2].data, repaired);
    }
    filter->Release();
}

TEST(PulseRegulator, TheModulesPageEditsTheFrameRate)
{
    CRegistryHome home;
    ASSERT_EQ(home.Register("timingfilters"), 0);
    const std::string key = "CLSID\\" + com::GuidToText(CLSID_PulseRegulatorFilter);
    EXPECT_EQ(home.ClassText(key), "Ostrel Pulse Regulator");
    EXPECT_EQ(home.ClassText(key + "\\Pins\\Input", "ConnectsToPin"), "Output");
    IPulseRegulator* regulator = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_PulseRegulatorFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IPulseRegulator,
                               reinterpret_cast<void**>(&regulator)),
              S_OK);
    regulator->SetFrameRate(29.97);
    const std::vector<CLSID> pages = NamedPages(regulator);
    ASSERT_EQ(pages.size(), 1u);
    // The frame creates the page by its identifier; it finds its dialog in the module.
    {
        CTestPropertyPage open(pages[0], regulator, u"Frame Rate");
        EXPECT_EQ(open.Text(1000), "29.97");
        open.Type(1000, "25");
        open.Apply();
        EXPECT_EQ(open.Text(1000), "25.00");
    }
    double rate = 0;
    regulator->GetFrameRate(&rate);
    EXPECT_EQ(rate, 25.0);
    regulator->Release();
}
