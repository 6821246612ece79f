// The screen capture source in a graph on a virtual X server, over a window the test painted: the frames,
// their pacing and time stamps, the settings interface and the property page.

#include "filters/common/testing/FilterTesting.h"
#include "filters/sourcefilters/ScreenCaptureFilter.h"
#include "filters/sourcefilters/ScreenCapturePropertyPage.h"
#include "filters/sourcefilters/sourcefilters.h"
#include "filters/sourcefilters/SourcefiltersResources.h"

#include "com/TaskMemory.h"
#include "ui/testing/X11TestWindow.h"
#include "ui/WinUser.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
const COLORREF kPainted = RGB(30, 160, 220);

class ScreenCaptureX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
        mWindow = std::make_unique<CX11TestWindow>(200, 100, 64, 48);
        ASSERT_TRUE(mWindow->IsOpen());
        mWindow->Paint([](int, int) { return kPainted; });
        HRESULT hr = S_OK;
        CUnknown* made = CScreenCaptureFilter::CreateInstance(nullptr, &hr);
        ASSERT_TRUE(made && SUCCEEDED(hr));
        made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&mFilter));
        ASSERT_EQ(mFilter->QueryInterface(IID_IScreenCaptureSettings, reinterpret_cast<void**>(&mSettings)),
                  S_OK);
    }
    void TearDown() override
    {
        if (mSettings)
            mSettings->Release();
        if (mFilter)
            mFilter->Release();
    }

    // The painted window as a region, as the graph runtime sets it.
    void CaptureWindowRegion(double rate)
    {
        mSettings->SetCapture(100);
        mSettings->SetX(200);
        mSettings->SetY(100);
        mSettings->SetWidth(64);
        mSettings->SetHeight(48);
        mSettings->SetWantCursor(false);
        mSettings->SetBlockSize(4);
        ASSERT_EQ(mSettings->SetFrameRate(rate), S_OK);
    }

    // Runs until count frames came, then stops; the frames and the milliseconds from the first to the last.
    std::vector<SReceivedSample> RunFor(CFilterHarness& harness, size_t count, double* spanMs = nullptr)
    {
        harness.Sink()->Clear();
        EXPECT_TRUE(SUCCEEDED(harness.Control()->Run()));
        EXPECT_TRUE(harness.Sink()->WaitForSamples(1, 5000));
        const auto first = std::chrono::steady_clock::now();
        EXPECT_TRUE(harness.Sink()->WaitForSamples(count, 10000));
        const auto last = std::chrono::steady_clock::now();
        harness.Control()->Stop();
        if (spanMs)
            *spanMs = std::chrono::duration<double, std::milli>(last - first).count();
        return harness.Sink()->Samples();
    }

    std::unique_ptr<CX11TestWindow> mWindow;
    IBaseFilter* mFilter = nullptr;
    IScreenCaptureSettings* mSettings = nullptr;
};

COLORREF CentrePixel(const SReceivedSample& sample, int width, int height)
{
    // 32-bit, bottom line first.
    const BYTE* p = sample.data.data() + (size_t(height - 1 - height / 2) * width + width / 2) * 4;
    return RGB(p[2], p[1], p[0]);
}

// Times in whole milliseconds from the run's first frame; a frame that comes later than one period after
// the one before keeps its real time and is marked.
void ExpectPacedTimes(const std::vector<SReceivedSample>& frames, REFERENCE_TIME period)
{
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().start, 0);
    int onTime = 0;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i].stop - frames[i].start, period) << i;
        EXPECT_EQ(frames[i].start % 10000, 0) << i;
        if (i == 0)
            continue;
        const REFERENCE_TIME step = frames[i].start - frames[i - 1].start;
        EXPECT_GE(step, period) << i;
        EXPECT_EQ(frames[i].discontinuity, step != period) << i;
        onTime += step == period;
    }
    // Frames that keep up sit on the rate's grid; how many do depends on the machine's load.
    EXPECT_GE(onTime, 1);
}
} // namespace

TEST_F(ScreenCaptureX11Test, DeliversThePaintedWindowPacedAtTheFrameRate)
{
    CaptureWindowRegion(25.0);
    CFilterHarness harness(mFilter);
    ASSERT_EQ(harness.Connect(), S_OK);
    double span = 0;
    std::vector<SReceivedSample> frames = RunFor(harness, 8, &span);
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(frames.front().data.size(), size_t(64 * 48 * 4));
    for (const SReceivedSample& frame : frames)
        EXPECT_EQ(CentrePixel(frame, 64, 48), kPainted);
    ExpectPacedTimes(frames, 400000);
    // Paced by the tick counter: no faster than the rate (the first frame may reach the sink late, so one
    // period of slack).
    EXPECT_GE(span, (frames.size() - 2) * 40.0);

    // The next run starts its times at 0 again.
    frames = RunFor(harness, 3);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front().start, 0);
}

TEST_F(ScreenCaptureX11Test, AStreamAskedToStopEndsAtItsTimeAndANewRunStreamsAgain)
{
    CaptureWindowRegion(25.0);
    CFilterHarness harness(mFilter);
    ASSERT_EQ(harness.Connect(), S_OK);
    IPin* pin = nullptr;
    IEnumPins* pins = nullptr;
    ASSERT_EQ(mFilter->EnumPins(&pins), S_OK);
    ASSERT_EQ(pins->Next(1, &pin, nullptr), S_OK);
    pins->Release();
    IAMStreamControl* control = nullptr;
    ASSERT_EQ(pin->QueryInterface(IID_IAMStreamControl, reinterpret_cast<void**>(&control)), S_OK);
    pin->Release();

    // Stopping at 0.2 s: the frames before it, then the end of the stream.
    const REFERENCE_TIME at = 2000000;
    ASSERT_TRUE(SUCCEEDED(harness.Control()->Run()));
    ASSERT_EQ(control->StopAt(&at, FALSE, 0), S_OK);
    AM_STREAM_INFO info = {};
    ASSERT_EQ(control->GetInfo(&info), S_OK);
    EXPECT_EQ(info.tStop, at);
    EXPECT_EQ(info.dwFlags, DWORD(AM_STREAM_INFO_STOP_DEFINED));
    ASSERT_TRUE(harness.Sink()->WaitForEndOfStream(5000));
    std::vector<SReceivedSample> frames = harness.Sink()->Samples();
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.back().start, at);
    EXPECT_GE(frames.back().start, at - 2 * 400000);
    harness.Control()->Stop();

    // A new run is not stopped.
    frames = RunFor(harness, 8);
    EXPECT_GE(frames.size(), 8u);
    EXPECT_EQ(harness.Sink()->EndOfStreamCount(), 0);
    ASSERT_EQ(control->GetInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0u);
    control->Release();
}

TEST_F(ScreenCaptureX11Test, PeriodsAreWholeMillisecondsAndLateFramesKeepTheirTime)
{
    CaptureWindowRegion(30.0);
    CFilterHarness harness(mFilter);
    ASSERT_EQ(harness.Connect(), S_OK);
    ExpectPacedTimes(RunFor(harness, 6), 330000);

    // A consumer slower than the rate: each frame comes late, at its real time, marked.
    harness.Sink()->SetPresentDelay(90);
    std::vector<SReceivedSample> frames = RunFor(harness, 4);
    ASSERT_GE(frames.size(), 4u);
    for (size_t i = 1; i < frames.size(); ++i)
    {
        EXPECT_GE(frames[i].start - frames[i - 1].start, 800000) << i;
        EXPECT_TRUE(frames[i].discontinuity) << i;
    }
}

TEST_F(ScreenCaptureX11Test, AFailedGrabDeliversABlackFrame)
{
    // The window's size is the frame's; once it is gone nothing can be grabbed.
    HWND window = WindowFromPoint({232, 124});
    ASSERT_NE(window, nullptr);
    mSettings->SetCapture(101);
    mSettings->SetWindow(window);
    ASSERT_EQ(mSettings->SetFrameRate(50.0), S_OK);
    WORD width = 0, height = 0;
    mSettings->GetWidth(&width);
    mSettings->GetHeight(&height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    CFilterHarness harness(mFilter);
    ASSERT_EQ(harness.Connect(), S_OK);
    mWindow->Close();
    std::vector<SReceivedSample> frames = RunFor(harness, 2);
    ASSERT_GE(frames.size(), 2u);
    for (const SReceivedSample& frame : frames)
    {
        ASSERT_EQ(frame.data.size(), size_t(64 * 48 * 4));
        EXPECT_EQ(std::count(frame.data.begin(), frame.data.end(), 0), std::ptrdiff_t(frame.data.size()));
    }
}

TEST_F(ScreenCaptureX11Test, SettingsAreThePinsUnderBothIdentifiers)
{
    IScreenCaptureSettings* page = nullptr;
    ASSERT_EQ(mFilter->QueryInterface(IID_IScreenCaptureSettings2, reinterpret_cast<void**>(&page)), S_OK);
    EXPECT_EQ(page, mSettings);
    page->Release();

    // The rate divides a second into periods: only a positive number makes one.
    double rate = 0;
    EXPECT_EQ(mSettings->GetFrameRate(&rate), S_OK);
    EXPECT_EQ(rate, 25.0);
    for (double refused : {0.0, -25.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-9})
        EXPECT_EQ(mSettings->SetFrameRate(refused), E_INVALIDARG) << refused;
    EXPECT_EQ(mSettings->GetFrameRate(&rate), S_OK);
    EXPECT_EQ(rate, 25.0);
    EXPECT_EQ(mSettings->GetFrameRate(nullptr), E_FAIL);
    EXPECT_EQ(mSettings->GetX(nullptr), E_FAIL);

    // The rectangle as computed now: the whole screen rounded to the block, then the region.
    WORD value = 0;
    mSettings->SetBlockSize(64);
    mSettings->GetWidth(&value);
    EXPECT_EQ(value, 1280);
    mSettings->SetBlockSize(3);
    mSettings->GetBlockSize(&value);
    EXPECT_EQ(value, 64);
    mSettings->SetCapture(100);
    mSettings->SetWidth(321);
    mSettings->SetHeight(241);
    mSettings->GetWidth(&value);
    EXPECT_EQ(value, 384);

    // Offered types carry the rate: 30 frames a second.
    ASSERT_EQ(mSettings->SetFrameRate(30.0), S_OK);
    IPin* pin = FindFilterPin(mFilter, PINDIR_OUTPUT);
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(pin->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* offered[5] = {};
    ULONG count = 0;
    types->Next(5, offered, &count);
    EXPECT_EQ(count, 4u);
    for (ULONG i = 0; i < count; ++i)
    {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(offered[i]->pbFormat);
        EXPECT_EQ(info->AvgTimePerFrame, 333333);
        EXPECT_EQ(info->dwBitRate, DWORD(double(info->bmiHeader.biSizeImage) * 30 * 8));
        EXPECT_EQ(info->rcTarget.right, 384);
        DeleteMediaType(offered[i]);
    }
    types->Release();
    pin->Release();

    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(mFilter->QueryInterface(IID_PPV_ARGS(&pages)), S_OK);
    CAUUID list{};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_EQ(list.pElems[0], CLSID_ScreenCapturePropertyPage);
    CoTaskMemFree(list.pElems);
    pages->Release();
}

TEST_F(ScreenCaptureX11Test, ThePropertyPageShowsAndAppliesTheSettings)
{
    SourcefiltersResources(TRUE, nullptr);
    HWND window = WindowFromPoint({232, 124});
    mSettings->SetWindow(window);
    mSettings->SetCapture(101);
    HRESULT hr = S_OK;
    CUnknown* made = CSettingsPropertyPage::Create<CScreenCapturePropertyPage>(nullptr, &hr);
    IPropertyPage* page = nullptr;
    made->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&page));
    {
        filtertesting::CTestPropertyPage open(page, mFilter, u"Screen Capture");
        EXPECT_EQ(open.Text(1005), "Window");
        EXPECT_EQ(open.Text(1000), "200");
        EXPECT_EQ(open.Text(1002), "64");
        EXPECT_FALSE(open.Checked(1004));

        // The user picks a region around the cursor, 96 wide, with the cursor drawn.
        open.Choose(1005, 3);
        open.Type(1002, "96");
        open.Type(1003, "not a number");
        open.Click(1004);
        EXPECT_GE(open.Changes(), 3);
        open.Apply();
    }
    int mode = 0;
    bool cursor = false;
    WORD width = 0, height = 0;
    mSettings->GetCapture(&mode);
    mSettings->GetWantCursor(&cursor);
    mSettings->GetWidth(&width);
    mSettings->GetHeight(&height);
    EXPECT_EQ(mode, 102);
    EXPECT_TRUE(cursor);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 48);
    SourcefiltersResources(FALSE, nullptr);
}
