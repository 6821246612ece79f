// The splitters' pins and threads: outputs appear with the input's connection and go with it, and a
// stream whose downstream is slow never holds up another.

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "dshow/testing/FilterHarness.h"

#include "dshow/base/WideText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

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

TEST(AsyncReaderTest, ServesItsFileSynchronouslyAndByQueuedRequests)
{
    const std::string path = TestMedia("wav-pcm16.wav");
    std::ifstream stream(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8192u);

    IBaseFilter* reader = NewFilter(CLSID_AsyncReader);
    ASSERT_NE(reader, nullptr);
    IFileSourceFilter* load = nullptr;
    ASSERT_EQ(reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&load)), S_OK);
    EXPECT_EQ(load->Load(dshowbase::Widen((path + ".missing").c_str()).c_str(), nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(load->Load(dshowbase::Widen(path.c_str()).c_str(), nullptr), S_OK);
    EXPECT_EQ(load->Load(dshowbase::Widen(path.c_str()).c_str(), nullptr), E_UNEXPECTED)
        << "one file a source";
    load->Release();

    IPin* output = FindFilterPin(reader, PINDIR_OUTPUT);
    ASSERT_NE(output, nullptr);
    IEnumMediaTypes* types = nullptr;
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(output->EnumMediaTypes(&types), S_OK);
    ASSERT_EQ(types->Next(1, &type, nullptr), S_OK);
    EXPECT_EQ(type->majortype, MEDIATYPE_Stream);
    EXPECT_EQ(type->subtype, MEDIASUBTYPE_WAVE) << "from the file's first bytes";
    DeleteMediaType(type);
    types->Release();

    IAsyncReader* async = nullptr;
    ASSERT_EQ(output->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&async)), S_OK);
    LONGLONG total = 0, available = 0;
    ASSERT_EQ(async->Length(&total, &available), S_OK);
    EXPECT_EQ(total, LONGLONG(bytes.size()));
    BYTE head[12];
    ASSERT_EQ(async->SyncRead(0, sizeof(head), head), S_OK);
    EXPECT_EQ(std::memcmp(head, bytes.data(), sizeof(head)), 0);
    BYTE tail[16];
    EXPECT_EQ(async->SyncRead(total - 8, sizeof(tail), tail), S_FALSE) << "short at the end";

    ALLOCATOR_PROPERTIES wanted = {2, 4096, 1, 0};
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(async->RequestAllocator(nullptr, &wanted, &allocator), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* samples[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(allocator->GetBuffer(&samples[i], nullptr, nullptr, 0), S_OK);
        REFERENCE_TIME start = REFERENCE_TIME(i) * 4096 * UNITS, stop = start + 4096 * UNITS;
        samples[i]->SetTime(&start, &stop);
        ASSERT_EQ(async->Request(samples[i], DWORD_PTR(i + 1)), S_OK);
    }
    for (int i = 0; i < 2; ++i)
    {
        IMediaSample* done = nullptr;
        DWORD_PTR user = 0;
        ASSERT_EQ(async->WaitForNext(5000, &done, &user), S_OK);
        ASSERT_TRUE(user == 1 || user == 2);
        BYTE* data = nullptr;
        done->GetPointer(&data);
        EXPECT_EQ(done->GetActualDataLength(), 4096);
        EXPECT_EQ(std::memcmp(data, bytes.data() + (user - 1) * 4096, 4096), 0);
        done->Release();
    }
    for (IMediaSample* sample : samples)
        sample->Release();

    // Flushing: nothing is waited for and no request is taken until the flush ends.
    ASSERT_EQ(async->BeginFlush(), S_OK);
    IMediaSample* again = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&again, nullptr, nullptr, 0), S_OK);
    REFERENCE_TIME start = 0, stop = 16 * UNITS;
    again->SetTime(&start, &stop);
    EXPECT_EQ(async->Request(again, 7), VFW_E_WRONG_STATE);
    IMediaSample* none = nullptr;
    DWORD_PTR user = 0;
    EXPECT_EQ(async->WaitForNext(1000, &none, &user), VFW_E_WRONG_STATE);
    ASSERT_EQ(async->EndFlush(), S_OK);
    EXPECT_EQ(async->Request(again, 7), S_OK);
    IMediaSample* done = nullptr;
    ASSERT_EQ(async->WaitForNext(5000, &done, &user), S_OK);
    EXPECT_EQ(user, 7u);
    done->Release();
    again->Release();

    allocator->Decommit();
    allocator->Release();
    async->Release();
    output->Release();
    reader->Release();
}

} // namespace
