// Filter wrappers and their pins over the runtime's test filters: creation by class id, as a DMO and by a
// compressor's display name; membership in the graph; the pin lookups, dynamic pins, connections and the
// media types a pin answers for; the three pin layouts.

#include "GraphFixture.h"

#include "com/ClassRegistry.h"
#include "dshow/base/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A wrapper of any kind, as the catalogue's subclasses set it up.
class CKindFilter : public CInOutFilter
{
public:
    CKindFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name) {}
    void Dmo(REFCLSID dmo, REFGUID category)
    {
        mIsDmo = true;
        mClassId = dmo;
        mDmoCategory = category;
    }
    void Compressor(bool video, const char* text1, const char* text2)
    {
        mIsVideoCompressor = video;
        mIsAudioCompressor = !video;
        mMatchText1 = text1;
        mMatchText2 = text2;
    }
};

// A source with three output pins offering two video types each.
struct SThreePinSource
{
    SThreePinSource() : source(&graph, "Source")
    {
        EXPECT_TRUE(graph.Create());
        EXPECT_TRUE(source.Create());
        CMediaType yuv = CTestSource::VideoType(8, 8);
        yuv.SetSubtype(&MEDIASUBTYPE_YUY2);
        for (LPCWSTR name : {u"Video 1", u"Video 2", u"Video 3"})
            AsTestSource(source.GetFilter())
                ->AddStream(name, {CTestSource::VideoType(8, 8), yuv},
                            CTestSource::NumberedFrames(3, 64, 400000));
    }
    CDirectShowGraph graph;
    CTestSourceFilter source;
};
} // namespace

TEST(DirectShowFilter, CreateTwiceReleasesAndFailsThenCreatesAnew)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CTestSinkFilter sink(&graph, "My Sink");
    // A wrapper never created releases nothing.
    sink.Release();
    EXPECT_EQ(sink.GetFilter(), nullptr);

    ASSERT_TRUE(sink.Create());
    EXPECT_NE(sink.Sink(), nullptr);
    EXPECT_TRUE(InGraph(graph, "My Sink"));
    EXPECT_FALSE(sink.Create());
    EXPECT_EQ(sink.GetFilter(), nullptr);
    EXPECT_FALSE(InGraph(graph, "My Sink"));
    EXPECT_TRUE(sink.Create());
    EXPECT_TRUE(InGraph(graph, "My Sink"));

    // A new name or graph lets the filter go first.
    sink.SetName("Renamed");
    EXPECT_EQ(sink.GetFilter(), nullptr);
    EXPECT_FALSE(InGraph(graph, "My Sink"));
    ASSERT_TRUE(sink.Create());
    EXPECT_TRUE(InGraph(graph, "Renamed"));
    sink.SetGraph(nullptr);
    EXPECT_FALSE(InGraph(graph, "Renamed"));
    // Without a graph the filter is made and stays outside any.
    EXPECT_TRUE(sink.Create());
    EXPECT_NE(sink.GetFilter(), nullptr);

    CKindFilter unknown(&graph, "Nothing");
    EXPECT_FALSE(unknown.Create()); // no class by a zero id
    EXPECT_EQ(unknown.GetFilter(), nullptr);
}

TEST(DirectShowFilter, TheFiltersOwnSeekingAndPassTime)
{
    SWrappedGraph g(10);
    double seconds = 0;
    ASSERT_TRUE(g.sink.GetDuration(seconds));
    EXPECT_DOUBLE_EQ(seconds, 0.4);
    EXPECT_TRUE(g.sink.SetPosition(0.2));
    ASSERT_TRUE(g.sink.GetPosition(seconds));
    EXPECT_NEAR(seconds, 0.2, 1e-9);
    // No filter here passes its time on.
    seconds = -1;
    EXPECT_FALSE(g.sink.GetPassTime(seconds));
    EXPECT_EQ(seconds, -1);
    // A wrapper without its filter reads nothing.
    EXPECT_FALSE(CTestSourceFilter(nullptr, "not created").GetDuration(seconds));
}

TEST(DirectShowFilter, ADmoIsKeptOnlyWhenTheWrapperTakesIt)
{
    // The MPEG-4 version 3 decoder DMO, a video decoder: the DMO wrapper takes it in no other category.
    const CLSID mpeg43Dmo = {0xCBA9E78E, 0x49A3, 0x49EA, {0x93, 0xD4, 0x6B, 0xCB, 0xA8, 0xC4, 0xDE, 0x07}};
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CKindFilter wrong(&graph, "Wrong DMO");
    wrong.Dmo(mpeg43Dmo, DMOCATEGORY_AUDIO_DECODER);
    EXPECT_FALSE(wrong.Create());
    EXPECT_EQ(wrong.GetFilter(), nullptr);
    EXPECT_FALSE(InGraph(graph, "Wrong DMO"));

    CKindFilter dmo(&graph, "MPEG-43 Decoder DMO");
    dmo.Dmo(mpeg43Dmo, DMOCATEGORY_VIDEO_DECODER);
    ASSERT_TRUE(dmo.Create());
    EXPECT_EQ(ClassOf(dmo.GetFilter()), CLSID_DMOWrapperFilter);
    EXPECT_TRUE(InGraph(graph, "MPEG-43 Decoder DMO"));
}

TEST(DirectShowFilter, ACompressorIsNamedAfterABackslashOrADigit)
{
    // The device enumerator lists them as "@device:sw:{category}\gkcvid", ..., in the order of their names.
    CTemporaryHome home;
    RegisterTestCompressors();
    const std::vector<STestCompressor>& compressors = TestCompressors();
    struct SCase
    {
        bool video;
        const char* text1;
        const char* text2;
        int bound; // index into the compressors, -1 for none
    };
    const SCase cases[] = {
        {true, "gkmsvc", "", 1},         // after a backslash
        {true, "gkmsvc", "gkcvid", 0},   // either text, compressor by compressor
        {true, "none", "gkmsvc", 1},     // the second text when the first names nothing
        {true, "kmsvc", "", -1},         // after a letter
        {true, "@device", "", -1},       // at the very start
        {true, "", "", -1},              // an empty text names nothing
        {false, "gkmp3", "", 3},         // after a digit
        {false, "gkmp3", "gkgsm", 2},    // the category is the wrapper's kind
        {false, "gkmsvc", "gkcvid", -1}, // a video compressor is no audio compressor
    };
    for (const SCase& c : cases)
    {
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        CKindFilter compressor(&graph, "Compressor");
        compressor.Compressor(c.video, c.text1, c.text2);
        SCOPED_TRACE(std::string(c.text1) + " / " + c.text2);
        EXPECT_EQ(compressor.Create(), c.bound >= 0);
        EXPECT_EQ(ClassOf(compressor.GetFilter()),
                  c.bound >= 0 ? compressors[size_t(c.bound)].filter : GUID_NULL);
        EXPECT_EQ(InGraph(graph, "Compressor"), c.bound >= 0);
    }
}

TEST(FilterPin, LookupsByMediaTypeNameAndIndex)
{
    SThreePinSource s;
    IBaseFilter* filter = s.source.GetFilter();
    struct SCase
    {
        const char* what;
        std::function<IPin*()> find;
        const char* pin; // "" for none
    };
    const SCase cases[] = {
        {"any output",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, GUID_NULL, GUID_NULL); },
         "Video 1"},
        {"any input",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_INPUT, GUID_NULL, GUID_NULL); }, ""},
        {"video YUY2",
         [&] {
             return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, MEDIATYPE_Video, MEDIASUBTYPE_YUY2);
         },
         "Video 1"},
        {"any YUY2",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, GUID_NULL, MEDIASUBTYPE_YUY2); },
         "Video 1"},
        {"video of any subtype",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, MEDIATYPE_Video, GUID_NULL); },
         "Video 1"},
        {"audio",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, MEDIATYPE_Audio, GUID_NULL); },
         ""},
        {"UYVY",
         [&] { return CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, GUID_NULL, MEDIASUBTYPE_UYVY); },
         ""},
        {"name part", [&] { return CFilterPin::FindPinByName(filter, PINDIR_OUTPUT, "o 2"); }, "Video 2"},
        {"name, case kept", [&] { return CFilterPin::FindPinByName(filter, PINDIR_OUTPUT, "video"); }, ""},
        // The identifier (here the name) is matched whatever the direction.
        {"identifier of an output", [&] { return CFilterPin::FindPinByName(filter, PINDIR_INPUT, "3"); },
         "Video 3"},
        {"index 2", [&] { return CFilterPin::FindPinByIndex(filter, PINDIR_OUTPUT, 2); }, "Video 3"},
        {"index 3", [&] { return CFilterPin::FindPinByIndex(filter, PINDIR_OUTPUT, 3); }, ""},
        {"index of inputs", [&] { return CFilterPin::FindPinByIndex(filter, PINDIR_INPUT, 0); }, ""},
        {"negative index", [&] { return CFilterPin::FindPinByIndex(filter, PINDIR_OUTPUT, -1); }, ""},
    };
    for (const SCase& c : cases)
    {
        IPin* pin = c.find();
        EXPECT_EQ(PinName(pin), c.pin) << c.what;
        if (pin)
            pin->Release();
    }

    // A connected pin offers nothing to a lookup by type: the next one is found.
    CTestSinkFilter sink(&s.graph, "Sink");
    ASSERT_TRUE(sink.Create());
    CFilterPin first(&s.source, "", false);
    ASSERT_TRUE(first.Connect(sink.GetInputPin(), nullptr));
    EXPECT_EQ(PinName(first.GetPin()), "Video 1");
    IPin* next = CFilterPin::FindPinByMediaType(filter, PINDIR_OUTPUT, MEDIATYPE_Video, GUID_NULL);
    EXPECT_EQ(PinName(next), "Video 2");
    next->Release();
    EXPECT_FALSE(CFilterPin::PinAcceptsMediaType(first.GetPin(), MEDIATYPE_Video, GUID_NULL));
    EXPECT_FALSE(CFilterPin::PinAcceptsMediaType(first.GetPin(), GUID_NULL, GUID_NULL));
}

TEST(FilterPin, TheWrappersPinFollowsItsSettings)
{
    SThreePinSource s;
    CFilterPin pin(&s.source, "Video 3", false);
    EXPECT_EQ(PinName(pin.GetPin()), "Video 1"); // without the name flag: by media type
    pin.SetMediaType(GUID_NULL, GUID_NULL);      // drops the cached pin
    pin.SearchTag("Video 3", true);
    EXPECT_EQ(PinName(pin.GetPin()), "Video 3");
    pin.Release();
    pin.SearchTag("", false);
    pin.SetIndex(1);
    EXPECT_EQ(PinName(pin.GetPin()), "Video 2");
    EXPECT_EQ(pin.GetGraph(), &s.graph);
    EXPECT_EQ(CFilterPin(nullptr, "x", true).GetGraph(), nullptr);
    EXPECT_EQ(CFilterPin(nullptr, "x", true).GetPin(), nullptr);

    // Before the filter exists there is no pin; a pin the filter makes later is found.
    CTestSourceFilter later(&s.graph, "Later");
    CFilterPin audio(&later, "Audio", false);
    audio.SearchTag("Audio", true);
    EXPECT_EQ(audio.GetPin(), nullptr);
    ASSERT_TRUE(later.Create());
    EXPECT_EQ(audio.GetPin(), nullptr);
    AsTestSource(later.GetFilter())->AddStream(u"Audio", {CTestSource::VideoType(8, 8)}, {});
    EXPECT_EQ(PinName(audio.GetPin()), "Audio");
}

TEST(FilterPin, ADynamicPinIsLookedUpAgainWhileUnconnected)
{
    SThreePinSource s;
    CTestSinkFilter sink(&s.graph, "Sink");
    ASSERT_TRUE(sink.Create());
    CFilterPin kept(&s.source, "", false);
    CFilterPin dynamic(&s.source, "", false);
    dynamic.MakeDynamic(true);
    ASSERT_EQ(PinName(kept.GetPin()), "Video 1");
    ASSERT_EQ(PinName(dynamic.GetPin()), "Video 1");

    // Video 1 is taken by another connection: the kept pin stays on it, the dynamic one moves on.
    CFilterPin other(&s.source, "", false);
    ASSERT_TRUE(other.Connect(sink.GetInputPin(), nullptr));
    EXPECT_EQ(PinName(kept.GetPin()), "Video 1");
    EXPECT_EQ(PinName(dynamic.GetPin()), "Video 2");

    // Connected through itself, a dynamic pin is kept.
    CTestSinkFilter second(&s.graph, "Second");
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(dynamic.Connect(second.GetInputPin(), nullptr));
    EXPECT_EQ(PinName(dynamic.GetPin()), "Video 2");
}

TEST(FilterPin, ConnectionsAreRecordedOnBothSidesAndUndoneFromEither)
{
    SWrappedGraph g(3);
    CFilterPin* out = g.source.GetOutputPin();
    CFilterPin* in = g.transform.GetInputPin();
    EXPECT_EQ(out->GetConnectedPin(), in);
    EXPECT_EQ(in->GetConnectedPin(), out);
    IPin* peer = nullptr;
    ASSERT_EQ(out->GetPin()->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer, in->GetPin());
    peer->Release();

    EXPECT_FALSE(out->Connect(nullptr, nullptr));
    EXPECT_FALSE(CFilterPin(nullptr, "x", false).Connect(in, nullptr));

    // Disconnecting one side undoes the connection in the graph and on both sides; the seeker goes.
    CRecorder recorder;
    g.graph->AddListener(&recorder);
    in->Disconnect();
    EXPECT_EQ(out->GetConnectedPin(), nullptr);
    EXPECT_EQ(in->GetConnectedPin(), nullptr);
    EXPECT_EQ(out->GetPin()->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(in->GetPin()->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    EXPECT_FALSE(g.graph->SeekerConnected());
    EXPECT_EQ(recorder.Count(MessageSeekerDisconnected), 1);

    // Connecting again first disconnects: the input moves from the source to nothing and back.
    ASSERT_TRUE(in->Connect(out, nullptr)); // either side may start, the input is found
    EXPECT_EQ(out->GetConnectedPin(), in);
    // A pin that cannot take the other fails and records nothing.
    EXPECT_FALSE(g.transform.GetOutputPin()->Connect(out, nullptr));
    EXPECT_EQ(g.transform.GetOutputPin()->GetConnectedPin(), nullptr);
}

TEST(FilterPin, MediaTypesOfAnUnconnectedPinAreOfferedAConnectedPinHasItsOwn)
{
    SThreePinSource s;
    CFilterPin pin(&s.source, "", false);
    EXPECT_TRUE(pin.HasSubType(MEDIASUBTYPE_RGB32));
    EXPECT_TRUE(pin.HasSubType(MEDIASUBTYPE_YUY2));
    EXPECT_FALSE(pin.HasSubType(MEDIASUBTYPE_UYVY));
    EXPECT_TRUE(pin.HasFormatType(FORMAT_VideoInfo));
    EXPECT_FALSE(pin.HasFormatType(FORMAT_VideoInfo2));

    CTestSinkFilter sink(&s.graph, "Sink");
    ASSERT_TRUE(sink.Create());
    CMediaType yuv = CTestSource::VideoType(8, 8);
    yuv.SetSubtype(&MEDIASUBTYPE_YUY2);
    ASSERT_TRUE(pin.Connect(sink.GetInputPin(), &yuv));
    EXPECT_TRUE(pin.HasSubType(MEDIASUBTYPE_YUY2));
    EXPECT_FALSE(pin.HasSubType(MEDIASUBTYPE_RGB32));
    EXPECT_TRUE(sink.GetInputPin()->HasSubType(MEDIASUBTYPE_YUY2));

    CFilterPin none(nullptr, "", false);
    EXPECT_FALSE(none.HasSubType(MEDIASUBTYPE_YUY2));
    EXPECT_FALSE(none.HasFormatType(FORMAT_VideoInfo));
}

TEST(FilterLayouts, PinDescriptionsLiveFromConstructionTheirPinsFromCreate)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CTestSinkFilter sink(&graph, "Sink");
    CTestSourceFilter source(&graph, "Source");
    ASSERT_NE(sink.GetInputPin(), nullptr);
    ASSERT_NE(source.GetOutputPin(), nullptr);
    EXPECT_TRUE(sink.GetInputPin()->IsInputPin());
    EXPECT_FALSE(source.GetOutputPin()->IsInputPin());
    EXPECT_EQ(std::string(sink.GetInputPin()->GetName()), "Input");
    EXPECT_EQ(std::string(source.GetOutputPin()->GetName()), "Output");
    EXPECT_EQ(sink.GetInputPin()->GetPin(), nullptr);

    ASSERT_TRUE(sink.Create());
    EXPECT_EQ(PinName(sink.GetInputPin()->GetPin()), "In");
    sink.Release();
    EXPECT_EQ(sink.GetInputPin()->GetPin(), nullptr);
    ASSERT_TRUE(sink.Create()); // as the first time
    EXPECT_EQ(PinName(sink.GetInputPin()->GetPin()), "In");

    // A transform whose constructor made no pins answers none.
    CInOutFilter bare(&graph, "Bare");
    EXPECT_EQ(bare.GetInputPin(), nullptr);
    EXPECT_EQ(bare.GetOutputPin(), nullptr);
    bare.Release();
    CTestTransformFilter transform(&graph, "Transform");
    ASSERT_TRUE(transform.Create());
    EXPECT_EQ(PinName(transform.GetInputPin()->GetPin()), "Input");
    EXPECT_EQ(PinName(transform.GetOutputPin()->GetPin()), "Output");

    // Releasing a wrapper releases its pins' connections too.
    source.Create();
    source.AddFrames(u"Output", 1);
    ASSERT_TRUE(source.GetOutputPin()->Connect(transform.GetInputPin(), nullptr));
    transform.Release();
    EXPECT_EQ(source.GetOutputPin()->GetConnectedPin(), nullptr);
    EXPECT_EQ(transform.GetInputPin()->GetPin(), nullptr);
}
