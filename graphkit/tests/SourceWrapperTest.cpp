// The source and splitter wrappers over the system's reading filters and the filter modules: each makes
// its filter in the graph by class id under the display name and finds its pins; sources that are not
// there fail Create and leave nothing behind; the screen capture and slide-show settings reach the filter.

#include "EngineFixture.h"

#include "graphkit/CaptureScreenFilter.h"
#include "graphkit/FileSourceFilter.h"
#include "graphkit/SlideShowFilter.h"
#include "graphkit/SplitterFilter.h"

#include "dshow/filters/FilterIds.h"
#include "filters/sourcefilters/sourcefilters.h"
#include "filters/stillfilter/stillfilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// The major type of the pin's first media type.
GUID MajorOf(IPin* pin)
{
    GUID major = GUID_NULL;
    graphkit::AnyMediaType(pin,
                           [&](AM_MEDIA_TYPE& type)
                           {
                               major = type.majortype;
                               return true;
                           });
    return major;
}

struct SSplitterCase
{
    const char* clip;
    std::function<CSplitterFilter*(CDirectShowGraph*)> make;
    CLSID clsid;
    bool video;
    bool audio;
};

template <typename T>
std::function<CSplitterFilter*(CDirectShowGraph*)> Make()
{
    return [](CDirectShowGraph* graph) { return new T(graph, "Splitter"); };
}
} // namespace

TEST(SourceWrappers, FileSourceAndSplittersFindTheirStreams)
{
    const SSplitterCase cases[] = {
        {"avi-mjpeg-pcm.avi", Make<CAviSplitter>(), CLSID_AviSplitter, true, true},
        {"mpg-mpeg1-mp2.mpg", Make<CMpeg1Splitter>(), CLSID_MPEG1Splitter, true, true},
        {"vob-mpeg2-mp2-16x9.vob", Make<CMpeg2Splitter>(), CLSID_MMSPLITTER, true, true},
        {"wav-pcm16.wav", Make<CWavParser>(), CLSID_WAVEParser, false, true},
        {"dv-pal.dv", Make<CDvLiveSplitter>(), CLSID_DVSplitter, true, true},
        {"ogg-vorbis.ogg", Make<COggVorbisSplitter>(), CLSID_OggSplitter, false, true},
    };
    for (const SSplitterCase& c : cases)
    {
        SCOPED_TRACE(c.clip);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        CFileSourceFilter source(&graph, "File");
        source.SetFilePath(Clip(c.clip).c_str());
        ASSERT_TRUE(source.Create());
        EXPECT_EQ(ClassOf(source.GetFilter()), CLSID_AsyncReader);
        EXPECT_TRUE(InGraph(graph, "File"));
        std::unique_ptr<CSplitterFilter> splitter(c.make(&graph));
        ASSERT_TRUE(splitter->Create());
        EXPECT_EQ(ClassOf(splitter->GetFilter()), c.clsid);
        EXPECT_TRUE(InGraph(graph, "Splitter"));
        // The outputs are there once the byte stream is connected.
        EXPECT_EQ(splitter->GetVideoOutPin()->GetPin(), nullptr);
        ASSERT_TRUE(source.GetOutputPin()->Connect(splitter->GetInputPin(), nullptr));
        EXPECT_EQ(splitter->GetVideoOutPin()->GetPin() != nullptr, c.video);
        EXPECT_EQ(splitter->GetAudioOutPin()->GetPin() != nullptr, c.audio);
        if (c.video)
        {
            EXPECT_EQ(MajorOf(splitter->GetVideoOutPin()->GetPin()), MEDIATYPE_Video);
        }
        if (c.audio)
        {
            EXPECT_EQ(MajorOf(splitter->GetAudioOutPin()->GetPin()), MEDIATYPE_Audio);
        }
        splitter->Release();
        EXPECT_FALSE(InGraph(graph, "Splitter"));
    }
}

TEST(SourceWrappers, FileSourceNeedsAGraphAFileAndNoFilterYet)
{
    CFileSourceFilter alone(nullptr, "File");
    alone.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    EXPECT_FALSE(alone.Create());

    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CFileSourceFilter missing(&graph, "Missing");
    missing.SetFilePath("/nonexistent/clip.avi");
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.GetFilter(), nullptr);
    EXPECT_FALSE(InGraph(graph, "Missing"));

    CFileSourceFilter source(&graph, "File");
    source.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    ASSERT_TRUE(source.Create());
    IBaseFilter* first = source.GetFilter();
    // A second Create keeps the first filter, unlike the other wrappers.
    EXPECT_FALSE(source.Create());
    EXPECT_EQ(source.GetFilter(), first);
    EXPECT_TRUE(InGraph(graph, "File"));
}

TEST(SourceWrappers, ReadersFindTheirPinsByPositionOrByType)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CAsfReader reader(&graph, "File");
    reader.SetFilePath(Clip("wmv-wmv2-wma2.wmv").c_str());
    ASSERT_TRUE(reader.Create());
    EXPECT_EQ(ClassOf(reader.GetFilter()), CLSID_WMAsfReader);
    EXPECT_TRUE(InGraph(graph, "File"));
    EXPECT_EQ(MajorOf(reader.GetVideoOutPin()->GetPin()), MEDIATYPE_Video);
    EXPECT_EQ(MajorOf(reader.GetAudioOutPin()->GetPin()), MEDIATYPE_Audio);
    reader.Release();

    // A file whose sound comes first: the Windows Media source takes the first pin as its video pin.
    CWmvFileSourceFilter source(&graph, "Source");
    source.SetFilePath(Clip("wmv-audio-first.wmv").c_str());
    ASSERT_TRUE(source.Create());
    EXPECT_EQ(ClassOf(source.GetFilter()), CLSID_WMSourceFilter);
    EXPECT_EQ(MajorOf(source.GetVideoOutPin()->GetPin()), MEDIATYPE_Audio);
    EXPECT_EQ(MajorOf(source.GetAudioOutPin()->GetPin()), MEDIATYPE_Video);
    CAsfReader byType(&graph, "Reader");
    byType.SetFilePath(Clip("wmv-audio-first.wmv").c_str());
    ASSERT_TRUE(byType.Create());
    EXPECT_EQ(MajorOf(byType.GetVideoOutPin()->GetPin()), MEDIATYPE_Video);
    EXPECT_EQ(MajorOf(byType.GetAudioOutPin()->GetPin()), MEDIATYPE_Audio);

    // A file the reader cannot load leaves nothing in the graph.
    CAsfReader broken(&graph, "Broken");
    broken.SetFilePath(Clip("wav-pcm16.wav").c_str());
    EXPECT_FALSE(broken.Create());
    EXPECT_EQ(broken.GetFilter(), nullptr);
    EXPECT_FALSE(InGraph(graph, "Broken"));
}

TEST(SourceWrappers, TheQuickTimeSourceOfTheSourceModule)
{
    CModuleHome home({"sourcefilters"});
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CQuickTimeDecoder movie(&graph, "File");
    movie.SetFilePath(Clip("mov-mpeg4-pcm.mov").c_str());
    ASSERT_TRUE(movie.Create());
    EXPECT_EQ(ClassOf(movie.GetFilter()), CLSID_QuickTimeDecoderFilter);
    EXPECT_TRUE(InGraph(graph, "File"));
    EXPECT_EQ(MajorOf(movie.GetVideoOutPin()->GetPin()), MEDIATYPE_Video);
    EXPECT_EQ(MajorOf(movie.GetAudioOutPin()->GetPin()), MEDIATYPE_Audio);
}

TEST(SourceWrappers, SourcesWhoseFiltersAreMissingFailCleanly)
{
    // A registry of the test's own without the filter modules.
    CTemporaryHome home;
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CQuickTimeDecoder movie(&graph, "File");
    movie.SetFilePath(Clip("mov-mpeg4-pcm.mov").c_str());
    CCaptureScreenFilter screen(&graph, "Screen Capture");
    CSlideShowFilter slides(&graph, "Slide Shows");
    slides.AddSlide(Clip("picture.png").c_str(), 0.0, 1.0);
    CQuickTimeSplitter parser(&graph, "Splitter"); // no such filter on this platform
    for (CDirectShowFilter* wrapper :
         std::initializer_list<CDirectShowFilter*>{&movie, &screen, &slides, &parser})
    {
        SCOPED_TRACE(wrapper->GetName().GetString());
        EXPECT_FALSE(wrapper->Create());
        EXPECT_EQ(wrapper->GetFilter(), nullptr);
        EXPECT_FALSE(InGraph(graph, wrapper->GetName()));
    }
    // A failed Create keeps the slides for the next.
    EXPECT_EQ(slides.GetSlideCount(), 1);
}

TEST(SourceWrappers, ScreenCaptureSettingsReachTheFilterAtEachCreate)
{
    CModuleHome home({"sourcefilters"});
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CCaptureScreenFilter screen(&graph, "Screen Capture");
    screen.SetCapture(ScreenCaptureRegion);
    screen.SetX(8);
    screen.SetY(16);
    screen.SetWidth(160);
    screen.SetHeight(120);
    screen.SetCaptureCursor(false);
    screen.SetBlockSize(8);
    screen.SetFrameRate(12.5);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(screen.Create());
        EXPECT_EQ(ClassOf(screen.GetFilter()), CLSID_ScreenCaptureFilter);
        EXPECT_TRUE(InGraph(graph, "Screen Capture"));
        ASSERT_NE(screen.GetOutputPin()->GetPin(), nullptr);
        IScreenCaptureSettings* settings = graphkit::QueryFor<IScreenCaptureSettings>(screen.GetFilter());
        ASSERT_NE(settings, nullptr);
        int capture = 0;
        WORD blockSize = 0;
        bool cursor = true;
        double rate = 0;
        settings->GetCapture(&capture);
        settings->GetBlockSize(&blockSize);
        settings->GetWantCursor(&cursor);
        settings->GetFrameRate(&rate);
        settings->Release();
        EXPECT_EQ(capture, ScreenCaptureRegion);
        EXPECT_EQ(blockSize, 8);
        EXPECT_FALSE(cursor);
        EXPECT_DOUBLE_EQ(rate, 12.5);
        // The settings outlive the filter.
        screen.Release();
        EXPECT_FALSE(InGraph(graph, "Screen Capture"));
    }
}

TEST(SourceWrappers, SlidesReachTheFilterDurationFirstAndLeaveTheHandler)
{
    CModuleHome home({"stillfilter"});
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CSlideShowFilter slides(&graph, "Slide Shows");
    slides.SetSlideWidth(176);
    slides.SetSlideHeight(144);
    const std::string pictures[] = {Clip("picture.bmp"), Clip("picture.jpg"), Clip("picture.png")};
    slides.AddSlide(pictures[0].c_str(), 4.0 / 3.0, 2.0);
    slides.AddSlide(pictures[1].c_str(), 0.0, 3.0);
    slides.AddSlide(pictures[2].c_str(), 16.0 / 9.0, 4.0);
    ASSERT_TRUE(slides.Create());
    EXPECT_EQ(ClassOf(slides.GetFilter()), CLSID_StillPicturesFilter);
    EXPECT_TRUE(InGraph(graph, "Slide Shows"));
    EXPECT_NE(slides.GetOutputPin()->GetPin(), nullptr);
    EXPECT_EQ(slides.GetSlideCount(), 0);

    IStillPictures* stills = graphkit::QueryFor<IStillPictures>(slides.GetFilter());
    ASSERT_NE(stills, nullptr);
    WORD width = 0, height = 0;
    int count = 0;
    stills->GetWidth(&width);
    stills->GetHeight(&height);
    stills->GetFileCount(&count);
    EXPECT_EQ(width, 176);
    EXPECT_EQ(height, 144);
    ASSERT_EQ(count, 3);
    const double durations[] = {2.0, 3.0, 4.0};
    const double aspects[] = {4.0 / 3.0, 0.0, 16.0 / 9.0};
    for (int i = 0; i < 3; ++i)
    {
        char path[4096];
        ULONG size = sizeof(path);
        double duration = 0, aspect = -1;
        ASSERT_EQ(stills->GetFile(i, path, &size, &duration, &aspect), S_OK);
        EXPECT_EQ(std::string(path), pictures[i]);
        EXPECT_DOUBLE_EQ(duration, durations[i]);
        EXPECT_DOUBLE_EQ(aspect, aspects[i]);
    }
    stills->Release();

    // A second Create makes a show without slides.
    slides.Release();
    ASSERT_TRUE(slides.Create());
    stills = graphkit::QueryFor<IStillPictures>(slides.GetFilter());
    ASSERT_NE(stills, nullptr);
    stills->GetFileCount(&count);
    stills->Release();
    EXPECT_EQ(count, 0);
}
