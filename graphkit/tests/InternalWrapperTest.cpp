// The wrappers of the single-purpose filters: each makes its filter in the graph by class id under the
// display name and finds its pins once its input is fed; the system's own filters fail Create cleanly
// without their modules; the scaler's and the regulator's settings reach the filter.

#include "EngineFixture.h"

#include "graphkit/FileSinkFilter.h"
#include "graphkit/FileSourceFilter.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/PulseRegulatorWrapper.h"
#include "graphkit/SplitterFilter.h"
#include "graphkit/TeeFilter.h"
#include "graphkit/VideoScalerWrapper.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"
#include "graphkit/WmvWriterFilter.h"

#include "dshow/filters/FilterIds.h"
#include "dshow/WriterInterfaces.h"
#include "filters/effectfilters/effectfilters.h"
#include "filters/timingfilters/timingfilters.h"

#include <gtest/gtest.h>

#include "com/TaskMemory.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace
{
// The sound of the WAV test clip, from its parser.
struct SSoundSource
{
    explicit SSoundSource(CDirectShowGraph* graph) : source(graph, "File"), parser(graph, "Splitter")
    {
        source.SetFilePath(Clip("wav-pcm16.wav").c_str());
        EXPECT_TRUE(source.Create());
        EXPECT_TRUE(parser.Create());
        EXPECT_TRUE(source.GetOutputPin()->Connect(parser.GetInputPin(), nullptr));
    }
    CFilterPin* Pin() { return parser.GetAudioOutPin(); }

    CFileSourceFilter source;
    CWavParser parser;
};

struct SInOutCase
{
    std::function<CInOutFilter*(CDirectShowGraph*)> make;
    const char* name;
    CLSID clsid;
    bool audioIn;
};

template <typename T>
std::function<CInOutFilter*(CDirectShowGraph*)> Make(const char* name)
{
    return [name](CDirectShowGraph* graph) { return new T(graph, name); };
}

IVideoSizeSettings* SizeSettings(CDirectShowFilter& scaler)
{
    return graphkit::QueryFor<IVideoSizeSettings>(scaler.GetFilter());
}
} // namespace

TEST(InternalWrappers, InOutWrappersMakeTheirFiltersAndFindBothPins)
{
    CModuleHome home({"effectfilters", "timingfilters"});
    const SInOutCase cases[] = {
        {Make<CRgbConverterFilter>("RGB Converter"), "RGB Converter", CLSID_Colour, false},
        {Make<CVideoScalerWrapper>("Video Scaler"), "Video Scaler", CLSID_ColorConverterFilter, false},
        {Make<CPulseRegulatorWrapper>("Pulse Regulator"), "Pulse Regulator", CLSID_PulseRegulatorFilter,
         false},
        {Make<CIcmHandlerFilter>("ICM Handler"), "ICM Handler", CLSID_IcmHandler, false},
        {Make<CAudioIndicatorWrapper>("Audio Indicator"), "Audio Indicator", CLSID_AudioIndicatorFilter,
         true},
        {Make<CAcmHandlerFilter>("ACM Handler"), "ACM Handler", CLSID_AcmHandler, true},
    };
    for (const SInOutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        std::unique_ptr<CInOutFilter> wrapper(c.make(&graph));
        ASSERT_TRUE(wrapper->Create());
        EXPECT_EQ(ClassOf(wrapper->GetFilter()), c.clsid);
        EXPECT_TRUE(InGraph(graph, c.name));
        ASSERT_NE(wrapper->GetInputPin()->GetPin(), nullptr);
        // The output offers its types once the input is connected.
        CTestSourceFilter video(&graph, "Video Source");
        SSoundSource sound(&graph);
        if (c.audioIn)
        {
            ASSERT_TRUE(sound.Pin()->Connect(wrapper->GetInputPin(), nullptr));
        }
        else
        {
            ASSERT_TRUE(video.Create());
            video.AddFrames(u"Output", 3);
            ASSERT_TRUE(video.GetOutputPin()->Connect(wrapper->GetInputPin(), nullptr));
        }
        EXPECT_NE(wrapper->GetOutputPin()->GetPin(), nullptr);
        wrapper->Release();
        EXPECT_FALSE(InGraph(graph, c.name));
    }
}

TEST(InternalWrappers, RenderersAndTheTee)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CAudioRendererFilter audio(&graph, "Audio");
    CVideoRendererFilter video(&graph, "Video Renderer");
    ASSERT_TRUE(audio.Create());
    ASSERT_TRUE(video.Create());
    EXPECT_EQ(ClassOf(audio.GetFilter()), CLSID_DSoundRender);
    EXPECT_EQ(ClassOf(video.GetFilter()), CLSID_VideoRenderer);
    EXPECT_TRUE(InGraph(graph, "Audio"));
    EXPECT_TRUE(InGraph(graph, "Video Renderer"));
    EXPECT_NE(audio.GetInputPin()->GetPin(), nullptr);
    EXPECT_NE(video.GetInputPin()->GetPin(), nullptr);

    SSoundSource sound(&graph);
    CTeeFilter tee(&graph, "Tee");
    ASSERT_TRUE(tee.Create());
    EXPECT_EQ(ClassOf(tee.GetFilter()), CLSID_InfTee);
    EXPECT_TRUE(InGraph(graph, "Tee"));
    ASSERT_TRUE(sound.Pin()->Connect(tee.GetInputPin(), nullptr));
    ASSERT_NE(tee.GetPreviewPin()->GetPin(), nullptr);
    EXPECT_EQ(PinName(tee.GetPreviewPin()->GetPin()), "Output1");
    // The second output appears once the first is taken.
    ASSERT_TRUE(tee.GetPreviewPin()->Connect(audio.GetInputPin(), nullptr));
    ASSERT_NE(tee.GetCapturePin()->GetPin(), nullptr);
    EXPECT_EQ(PinName(tee.GetCapturePin()->GetPin()), "Output2");
    tee.Release();
    EXPECT_FALSE(InGraph(graph, "Tee"));
}

TEST(InternalWrappers, TheSystemsOwnFiltersFailCleanlyWithoutTheirModules)
{
    CTemporaryHome home;
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CVideoScalerWrapper scaler(&graph, "Video Scaler");
    CPulseRegulatorWrapper regulator(&graph, "Pulse Regulator");
    CAudioIndicatorWrapper indicator(&graph, "Audio Indicator");
    for (CDirectShowFilter* wrapper :
         std::initializer_list<CDirectShowFilter*>{&scaler, &regulator, &indicator})
    {
        SCOPED_TRACE(wrapper->GetName().GetString());
        EXPECT_FALSE(wrapper->Create());
        EXPECT_EQ(wrapper->GetFilter(), nullptr);
        EXPECT_FALSE(InGraph(graph, wrapper->GetName()));
    }
}

TEST(InternalWrappers, ScalerSettingsReachTheFilter)
{
    CModuleHome home({"effectfilters"});
    struct SCase
    {
        double inputAspect, outputAspect;
        bool useStream, useInput;
    };
    // An aspect ratio of exactly 0 is the stream's (input) or the input's (output); the scaling is sent
    // either way.
    const SCase cases[] = {
        {4.0 / 3.0, 16.0 / 9.0, false, false},
        {4.0 / 3.0, 0.0, false, true},
        {0.0, 16.0 / 9.0, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.outputAspect);
        CVideoScalerWrapper scaler(nullptr, "Video Scaler");
        scaler.SetWidth(352);
        scaler.SetHeight(288);
        scaler.SetInputAspectRatio(c.inputAspect);
        scaler.SetOutputAspectRatio(c.outputAspect);
        scaler.SetVideoScaling(VideoScalingPanScan);
        ASSERT_TRUE(scaler.Create());
        IVideoSizeSettings* settings = SizeSettings(scaler);
        ASSERT_NE(settings, nullptr);
        bool autoSize = true, useStream = !c.useStream, useInput = !c.useInput;
        WORD width = 0, height = 0;
        double input = 0, output = 0;
        TVideoScaling scaling = VideoScalingScaleToFit;
        settings->GetAutoSize(&autoSize);
        settings->GetWidth(&width);
        settings->GetHeight(&height);
        settings->GetUseStreamAspectRatio(&useStream);
        settings->GetUseInputAspectRatio(&useInput);
        settings->GetInputAspectRatio(&input);
        settings->GetOutputAspectRatio(&output);
        settings->GetVideoScaling(&scaling);
        settings->Release();
        EXPECT_FALSE(autoSize);
        EXPECT_EQ(width, 352);
        EXPECT_EQ(height, 288);
        EXPECT_EQ(useStream, c.useStream);
        EXPECT_EQ(useInput, c.useInput);
        if (!c.useStream)
        {
            EXPECT_DOUBLE_EQ(input, c.inputAspect);
        }
        if (!c.useInput)
        {
            EXPECT_DOUBLE_EQ(output, c.outputAspect);
        }
        EXPECT_EQ(scaling, VideoScalingPanScan);
    }
}

TEST(InternalWrappers, ApplySettingsSwitchesToAutomaticSizeWhenASideIsZero)
{
    CModuleHome home({"effectfilters"});
    CVideoScalerWrapper scaler(nullptr, "Video Scaler");
    // Before Create there is nothing to apply to.
    scaler.ApplySettings();
    scaler.SetAutoSize(true);
    ASSERT_TRUE(scaler.Create());
    IVideoSizeSettings* settings = SizeSettings(scaler);
    ASSERT_NE(settings, nullptr);
    bool autoSize = true, useStream = true, useInput = true;

    // The stored auto-size flag is not what ApplySettings goes by.
    scaler.SetWidth(320);
    scaler.SetHeight(240);
    scaler.SetOutputAspectRatio(16.0 / 9.0);
    scaler.ApplySettings();
    WORD width = 0;
    double output = 0;
    settings->GetAutoSize(&autoSize);
    settings->GetUseStreamAspectRatio(&useStream);
    settings->GetUseInputAspectRatio(&useInput);
    settings->GetWidth(&width);
    settings->GetOutputAspectRatio(&output);
    EXPECT_FALSE(autoSize);
    EXPECT_FALSE(useStream);
    EXPECT_FALSE(useInput);
    EXPECT_EQ(width, 320);
    EXPECT_DOUBLE_EQ(output, 16.0 / 9.0);

    scaler.SetHeight(0);
    scaler.ApplySettings();
    settings->GetAutoSize(&autoSize);
    settings->GetUseStreamAspectRatio(&useStream);
    settings->GetUseInputAspectRatio(&useInput);
    settings->Release();
    EXPECT_TRUE(autoSize);
    EXPECT_TRUE(useStream);
    EXPECT_TRUE(useInput);
}

TEST(InternalWrappers, TheRegulatorGetsItsFrameRate)
{
    CModuleHome home({"timingfilters"});
    CPulseRegulatorWrapper regulator(nullptr, "Pulse Regulator");
    regulator.SetFrameRate(29.97);
    ASSERT_TRUE(regulator.Create());
    IPulseRegulator* settings = graphkit::QueryFor<IPulseRegulator>(regulator.GetFilter());
    ASSERT_NE(settings, nullptr);
    double rate = 0;
    settings->GetFrameRate(&rate);
    settings->Release();
    EXPECT_DOUBLE_EQ(rate, 29.97);
}

TEST(InternalWrappers, FileSinksAreToldTheirFileAndLeaveAnExistingOneAlone)
{
    CTemporaryHome home;
    const std::string path = OutputFolder(home) + "/existing.avi";
    std::ofstream(path) << "old";
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CFileWriterFilter writer(&graph, "File Writer");
    CFileSinkFilter sink(&graph, "Sink");
    const std::pair<CFileSinkFilter*, CLSID> cases[] = {{&writer, CLSID_FileWriter},
                                                        {&sink, CLSID_OutsideFileSink}};
    for (const auto& [wrapper, clsid] : cases)
    {
        SCOPED_TRACE(wrapper->GetName().GetString());
        wrapper->SetFilePath(path.c_str());
        ASSERT_TRUE(wrapper->Create());
        EXPECT_EQ(ClassOf(wrapper->GetFilter()), clsid);
        EXPECT_TRUE(InGraph(graph, wrapper->GetName()));
        EXPECT_NE(wrapper->GetInputPin()->GetPin(), nullptr);
        IFileSinkFilter* fileSink = graphkit::QueryFor<IFileSinkFilter>(wrapper->GetFilter());
        ASSERT_NE(fileSink, nullptr);
        LPOLESTR name = nullptr;
        ASSERT_EQ(fileSink->GetCurFile(&name, nullptr), S_OK);
        EXPECT_EQ(dshowbase::Narrow(name), path);
        CoTaskMemFree(name);
        fileSink->Release();
        wrapper->Release();
        // Only a complete new file takes the old one's place.
        std::ifstream file(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
    }
}

namespace
{
// The name and the stream kinds of the profile the writer was configured with.
std::pair<std::string, std::vector<GUID>> WriterProfile(CWmvWriterFilter& writer)
{
    std::pair<std::string, std::vector<GUID>> facts;
    IConfigAsfWriter* config = graphkit::QueryFor<IConfigAsfWriter>(writer.GetFilter());
    IWMProfile* profile = nullptr;
    if (config && SUCCEEDED(config->GetCurrentProfile(&profile)) && profile)
    {
        DWORD length = 0;
        profile->GetName(nullptr, &length);
        std::u16string name(length, u'\0');
        profile->GetName(name.data(), &length);
        facts.first = dshowbase::Narrow(name.c_str());
        DWORD count = 0;
        profile->GetStreamCount(&count);
        for (DWORD i = 0; i < count; ++i)
        {
            IWMStreamConfig* stream = nullptr;
            profile->GetStream(i, &stream);
            GUID kind = GUID_NULL;
            stream->GetStreamType(&kind);
            facts.second.push_back(kind);
            stream->Release();
        }
        profile->Release();
    }
    if (config)
        config->Release();
    return facts;
}
} // namespace

TEST(InternalWrappers, TheWindowsMediaWriterTakesTheProfileWithTheStreamsIncluded)
{
    CTemporaryHome home;
    const std::string file = OutputFolder(home) + "/out.wmv";
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    {
        // Without the media system there are no profiles.
        CWmvWriterFilter writer(&graph, "WMV Writer");
        writer.SetFilePath(file.c_str());
        EXPECT_FALSE(writer.Create());
        writer.Release();
    }
    CWindowsMediaSystem system;
    CWmProfile* listed = system.FindCloseMatch(8, 300000, true, true);
    ASSERT_NE(listed, nullptr);
    const std::string name = listed->GetName().GetString();
    struct SCase
    {
        bool video, audio;
        std::vector<GUID> kinds;
    };
    const SCase cases[] = {
        {true, true, {WMMEDIATYPE_Audio, WMMEDIATYPE_Video}},
        {true, false, {WMMEDIATYPE_Video}},
        {false, true, {WMMEDIATYPE_Audio}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.video) + std::to_string(c.audio));
        CWmvWriterFilter writer(&graph, "WMV Writer");
        writer.SetFilePath(file.c_str());
        writer.SetProfile(name.c_str());
        writer.SetVideo(c.video);
        writer.SetAudio(c.audio);
        ASSERT_TRUE(writer.Create());
        EXPECT_EQ(ClassOf(writer.GetFilter()), CLSID_WMAsfWriter);
        EXPECT_TRUE(InGraph(graph, "WMV Writer"));
        EXPECT_EQ(WriterProfile(writer), std::make_pair(name, c.kinds));
        EXPECT_EQ(writer.GetVideoPin()->GetPin() != nullptr, c.video);
        EXPECT_EQ(writer.GetAudioPin()->GetPin() != nullptr, c.audio);
        writer.Release();
        EXPECT_FALSE(InGraph(graph, "WMV Writer"));
    }
    // The listed profile keeps both streams.
    EXPECT_TRUE(listed->HasVideo());
    DWORD streams = 0;
    listed->GetProfile()->GetStreamCount(&streams);
    EXPECT_EQ(streams, 2u);

    // Without a name: the profile nearest 65536 bits a second with the streams included, of any version.
    CWmvWriterFilter nearest(&graph, "WMV Writer");
    nearest.SetFilePath(file.c_str());
    nearest.SetVideo(false);
    ASSERT_TRUE(nearest.Create());
    EXPECT_EQ(WriterProfile(nearest).first,
              std::string(system.FindCloseMatch(0, 65536, false, true)->GetName()));
    nearest.Release();
    // A name the system does not list.
    CWmvWriterFilter unknown(&graph, "WMV Writer");
    unknown.SetFilePath(file.c_str());
    unknown.SetProfile("No such profile");
    EXPECT_FALSE(unknown.Create());
}
