// The splitters' pins and threads: outputs appear with the input's connection and go with it, and a
// stream whose downstream is slow never holds up another.

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "dshow/testing/FilterHarness.h"

#include <gtest/gtest.h>

namespace
{
int PinCount(IBaseFilter* filter)
{
    IEnumPins* pins = nullptr;
    filter->EnumPins(&pins);
    int count = 0;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK)
    {
        ++count;
        pin->Release();
    }
    pins->Release();
    return count;
}

TEST(SplitterTest, OutputsComeWithTheInputsConnectionAndGoWithIt)
{
    CReadingGraph graph;
    IBaseFilter* splitter = NewFilter(CLSID_AviSplitter);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(PinCount(splitter), 1) << "the input alone";
    splitter->Release();

    ASSERT_EQ(graph.Open(TestMedia("avi-mjpeg-pcm.avi"), &CLSID_AviSplitter), S_OK);
    EXPECT_EQ(PinCount(graph.Splitter()), 3) << "the input, a video and an audio output";
    ASSERT_EQ(graph.Connect({}, {}), S_OK);
    SStreamPath* video = graph.Path(MEDIATYPE_Video);
    ASSERT_TRUE(video && video->sink);
    ASSERT_TRUE(video->sink->InputPin()->IsConnected());

    // Without its input the splitter's outputs go, and what they fed is disconnected.
    IPin* input = FindFilterPin(graph.Splitter(), PINDIR_INPUT);
    ASSERT_EQ(graph.Graph()->Disconnect(input), S_OK);
    input->Release();
    EXPECT_EQ(PinCount(graph.Splitter()), 1);
    EXPECT_FALSE(video->sink->InputPin()->IsConnected());
}

TEST(SplitterTest, ASlowStreamDoesNotHoldUpTheOther)
{
    // A clip long enough that the sound lies far behind more pictures than a stream keeps waiting.
    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia("avi-mjpeg-640x480-pcm-20s.avi"), &CLSID_AviSplitter), S_OK);
    ASSERT_EQ(graph.Connect({}, {}), S_OK);
    SStreamPath* video = graph.Path(MEDIATYPE_Video);
    SStreamPath* audio = graph.Path(MEDIATYPE_Audio);
    ASSERT_TRUE(video && audio);
    // The pictures are taken far slower than they come: the sound still arrives whole, at once.
    video->sink->SetPresentDelay(200);
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    EXPECT_TRUE(audio->sink->WaitForEndOfStream(5000));
    EXPECT_LT(video->sink->SampleCount(), 20u);
    video->sink->SetPresentDelay(0);
    graph.Control()->Stop();
}

} // namespace
