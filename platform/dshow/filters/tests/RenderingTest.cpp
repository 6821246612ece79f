// The renderers in real graphs: the video renderer draws into a child of its owner window (grabbed on the
// offscreen platform), the first picture already while paused; the audio renderer is the graph's clock
// and plays at the sound's real rate.

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "com/ClassRegistry.h"
#include "dshow/base/WideText.h"
#include "dshow/filters/FilterIds.h"
#include "dshow/testing/FilterHarness.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// A graph of file source, splitter and, per kind asked for, a decoder and a renderer.
class CPlaybackGraph
{
public:
    CPlaybackGraph()
    {
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         reinterpret_cast<void**>(&mGraph));
    }
    ~CPlaybackGraph()
    {
        if (IMediaControl* control = Control())
        {
            control->Stop();
            control->Release();
        }
        for (IBaseFilter* filter : mFilters)
            filter->Release();
        if (mGraph)
            mGraph->Release();
    }

    IBaseFilter* Add(const CLSID& clsid, LPCWSTR name)
    {
        IBaseFilter* filter = NewFilter(clsid);
        HRESULT added = filter ? mGraph->AddFilter(filter, name) : E_FAIL;
        if (filter && SUCCEEDED(added))
        {
            mFilters.push_back(filter);
            return filter;
        }
        if (filter)
            filter->Release();
        return nullptr;
    }
    HRESULT Source(const std::string& path)
    {
        IBaseFilter* source = nullptr;
        const std::u16string name = dshowbase::Widen(path.c_str());
        HRESULT hr = mGraph->AddSourceFilter(name.c_str(), u"File", &source);
        if (SUCCEEDED(hr))
            mFilters.push_back(source);
        return hr;
    }
    // The first free output of `from` of the kind to the first input of `to`.
    HRESULT Link(IBaseFilter* from, IBaseFilter* to, const GUID& major = GUID_NULL)
    {
        IPin* out = PinOfKind(from, PINDIR_OUTPUT, major);
        IPin* in = FindFilterPin(to, PINDIR_INPUT);
        HRESULT hr = out && in ? mGraph->ConnectDirect(out, in, nullptr) : E_FAIL;
        if (out)
            out->Release();
        if (in)
            in->Release();
        return hr;
    }
    IBaseFilter* Filter(size_t index) { return mFilters[index]; }
    IGraphBuilder* Graph() { return mGraph; }
    IMediaControl* Control()
    {
        IMediaControl* control = nullptr;
        if (mGraph)
            mGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        return control;
    }
    template <typename T>
    T* Ask(REFIID iid)
    {
        T* object = nullptr;
        mGraph->QueryInterface(iid, reinterpret_cast<void**>(&object));
        return object;
    }

private:
    IGraphBuilder* mGraph = nullptr;
    std::vector<IBaseFilter*> mFilters;
};

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeOwner(int width, int height)
{
    static const bool sRegistered = []
    {
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = "RenderingTestOwner";
        return RegisterClass(&windowClass) != 0;
    }();
    if (!sRegistered)
        return nullptr;
    return CreateWindowEx(0, "RenderingTestOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                          nullptr, nullptr, nullptr, nullptr);
}

TEST(VideoRendererTest, ShowsTheFirstPictureInItsOwnersChildWhenPaused)
{
    const std::string path = TestMedia("avi-mjpeg-pcm.avi");
    const std::string expected = FirstPictureBgr(path);
    ASSERT_EQ(expected.size(), size_t(320 * 240 * 3));

    HWND owner = MakeOwner(320, 240);
    ASSERT_NE(owner, nullptr);
    RECT client;
    GetClientRect(owner, &client);
    {
        CPlaybackGraph graph;
        ASSERT_EQ(graph.Source(path), S_OK);
        IBaseFilter* splitter = graph.Add(CLSID_AviSplitter, u"Splitter");
        IBaseFilter* decoder = graph.Add(CLSID_MjpegDec, u"Mjpeg Decoder");
        IBaseFilter* renderer = graph.Add(CLSID_VideoRenderer, u"Video Renderer");
        ASSERT_TRUE(splitter && decoder && renderer);
        ASSERT_EQ(graph.Link(graph.Filter(0), splitter), S_OK);
        ASSERT_EQ(graph.Link(splitter, decoder, MEDIATYPE_Video), S_OK);
        ASSERT_EQ(graph.Link(decoder, renderer), S_OK);

        // As the graph wrapper places it: a child of the owner over its whole client area.
        IVideoWindow* window = graph.Ask<IVideoWindow>(IID_IVideoWindow);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->put_Owner(reinterpret_cast<OAHWND>(owner)), S_OK);
        ASSERT_EQ(window->put_WindowStyle(LONG(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)), S_OK);
        ASSERT_EQ(window->SetWindowPosition(0, 0, client.right, client.bottom), S_OK);
        HWND child = GetWindow(owner, GW_CHILD);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetParent(child), owner);

        IBasicVideo* basic = graph.Ask<IBasicVideo>(IID_IBasicVideo);
        ASSERT_NE(basic, nullptr);
        LONG width = 0, height = 0;
        EXPECT_EQ(basic->GetVideoSize(&width, &height), S_OK);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
        basic->Release();

        IMediaControl* control = graph.Control();
        ASSERT_TRUE(SUCCEEDED(control->Pause()));
        // The pause completes once the first picture is there.
        OAFilterState state = State_Stopped;
        EXPECT_EQ(control->GetState(5000, &state), S_OK);
        EXPECT_EQ(state, State_Paused);
        control->Release();
        // The window paints on this thread, from the messages the renderer posted.
        TestProcessEvents(100);
        LONG visible = 0;
        window->get_Visible(&visible);
        EXPECT_TRUE(visible) << "shown when the graph paused";

        char file[] = "/tmp/video-renderer-XXXXXX";
        const int descriptor = mkstemp(file);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        ASSERT_TRUE(GrabWindowToPng(owner, file));
        QImage grabbed(QString::fromUtf8(file));
        std::remove(file);
        ASSERT_FALSE(grabbed.isNull());
        ASSERT_GE(grabbed.width(), 320);
        ASSERT_GE(grabbed.height(), 240);
        // The grab shows the file's first picture (within the colour conversions), at points inside the
        // test pattern's bars, away from their edges.
        int far = 0;
        for (int y = 10; y < 240; y += 20)
            for (int x = 20; x < 320; x += 40)
            {
                const QRgb shown = grabbed.pixel(x, y);
                const auto* want =
                    reinterpret_cast<const unsigned char*>(expected.data()) + (y * 320 + x) * 3;
                if (std::abs(qBlue(shown) - want[0]) > 24 || std::abs(qGreen(shown) - want[1]) > 24 ||
                    std::abs(qRed(shown) - want[2]) > 24)
                    ++far;
            }
        EXPECT_EQ(far, 0) << "points far from the file's picture";

        window->put_Visible(0);
        window->put_Owner(0);
        EXPECT_EQ(GetWindow(owner, GW_CHILD), nullptr) << "released with the owner";
        window->Release();
    }
    DestroyWindow(owner);
}

TEST(AudioRendererTest, IsTheClockAndPlaysAtTheRealRate)
{
    CPlaybackGraph graph;
    ASSERT_EQ(graph.Source(TestMedia("wav-pcm16.wav")), S_OK);
    IBaseFilter* parser = graph.Add(CLSID_WAVEParser, u"Splitter");
    IBaseFilter* renderer = graph.Add(CLSID_DSoundRender, u"Audio");
    ASSERT_TRUE(parser && renderer);
    ASSERT_EQ(graph.Link(graph.Filter(0), parser), S_OK);
    ASSERT_EQ(graph.Link(parser, renderer), S_OK);

    // Half a second of the two.
    IMediaSeeking* seeking = graph.Ask<IMediaSeeking>(IID_IMediaSeeking);
    ASSERT_NE(seeking, nullptr);
    LONGLONG start = 0, stop = UNITS / 2;
    ASSERT_EQ(
        seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning),
        S_OK);
    seeking->Release();

    IMediaControl* control = graph.Control();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    IMediaFilter* media = graph.Ask<IMediaFilter>(IID_IMediaFilter);
    IReferenceClock* clock = nullptr;
    ASSERT_EQ(media->GetSyncSource(&clock), S_OK);
    media->Release();
    IReferenceClock* own = nullptr;
    ASSERT_EQ(renderer->QueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&own)), S_OK);
    EXPECT_EQ(clock, own) << "the graph's clock is the audio renderer";
    clock->Release();
    own->Release();

    IMediaEventEx* events = graph.Ask<IMediaEventEx>(IID_IMediaEventEx);
    LONG code = 0;
    ASSERT_EQ(events->WaitForCompletion(10000, &code), S_OK);
    events->Release();
    EXPECT_EQ(code, EC_COMPLETE);
    // The sound took as long as it lasts to play (no sound card here: the null device's real rate).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GE(seconds, 0.45);
    control->Stop();
    control->Release();
}

} // namespace
