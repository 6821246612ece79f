// The preview panel made from its template in a window, bound to a conversion job as the main dialog
// binds it, over real clips: a file opened or dropped is probed into the job or refused, the video window
// is fitted to the output's aspect ratio, and the first frame shows where the aspect rules put it.

#include "PanelTest.h"

#include "mediapanels/PreviewResource.h"
#include "mediapanels/VideoPanel.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/tests/EngineFixture.h"
#include "mediamodel/ConvertVideo.h"
#include "uikit/DirectShow.h"
#include "uikit/Path.h"
#include "uikit/WindowsUtils.h"

#include "dshow/Control.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace paneltest;

namespace
{
// The prompt drawn in the empty video window; tests tell an empty window from a loaded one by it.
const char* kDrawText = "Open a video file";

// <build>/grabs, beside the test media, for the lead to look at.
std::string GrabFolder()
{
    // A media folder of /b/media gives /b/grabs. Without the variable the parent of "." is empty,
    // and the folder is grabs below the working directory.
    const char* media = std::getenv("FELDANA_TEST_MEDIA");
    const std::filesystem::path folder = std::filesystem::path(media ? media : ".").parent_path() / "grabs";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Keeps a conversion job and a panel bound to its parts. Tests change the job, as the panel
// listens to it, and then read the job, the graph or the window's place.
class VideoPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the panel exists, so that it holds for the graphs it builds, and taken back
        // in TearDown so that later tests in the process do not inherit it.
        if (!mRender)
            ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
        mHost = MakeHost(560, 420);
        ASSERT_NE(mHost, nullptr);
        mPanel = std::make_unique<CVideoPanel>(mHost);
        ASSERT_TRUE(mPanel->CreateInWindow(mHost));
        mPanel->ShowWindow(SW_SHOW);
        mPanel->SetDrawText(kDrawText);
        mPanel->SetFile(&mJob.GetInputFile());
        mPanel->SetVideoInput(&mJob.GetVideoInput());
        mPanel->SetVideoOutput(&Output());
        TestProcessEvents();
    }
    void TearDown() override
    {
        // The panel goes first, while its parent window and the job it is bound to still exist.
        mPanel.reset();
        mHost->DestroyWindow();
        ::unsetenv("FELDANA_RENDER_NOTHING");
    }

    CVideoOutput& Output() { return mJob.GetVideoType().GetVideoOutput(); }
    CVideoInfo& Input() { return mJob.GetVideoInput().GetVideoInfo(); }
    CAudioInfo& InputAudio() { return mJob.GetVideoInput().GetAudioInfo(); }
    CDirectShowGraph* Graph() { return mPanel->GetAdministrator().GetGraph(); }
    // Setting the path is what starts the probing. A refused file has its path cleared again, so a
    // path that is still there means the file was accepted.
    bool Open(const std::string& path)
    {
        mJob.GetInputFile().SetFilePath(path.c_str());
        TestProcessEvents();
        return !mJob.GetInputFile().GetFilePath().IsEmpty();
    }
    CRect VideoRect()
    {
        CRect rect;
        UWindowsUtils::GetInParentRect(&mPanel->GetVideoWindow(), &rect);
        return rect;
    }
    // The picture the renderer shows: its size as delivered to it.
    std::pair<LONG, LONG> ShownSize()
    {
        IBasicVideo* video = nullptr;
        LONG width = 0, height = 0;
        // Without a graph or the interface the size stays 0 by 0. The interface pointer obtained
        // here carries a reference that has to be released.
        if (Graph() && SUCCEEDED(Graph()->GetGraph()->QueryInterface(IID_PPV_ARGS(&video))))
        {
            video->GetVideoSize(&width, &height);
            video->Release();
        }
        return {width, height};
    }

    // SetUp reads this, so a derived fixture has to set it in its constructor; its own SetUp body
    // would be too late once the base has run.
    bool mRender = false;
    // Members are destroyed in reverse order: this one is first and so outlasts the job and the
    // panel, and the job in turn outlasts the panel.
    StDirectShow mCom;
    CModuleHome mModules;
    CConvertVideo mJob;
    CFrameWnd* mHost = nullptr;
    std::unique_ptr<CVideoPanel> mPanel;
};

class VideoPanelPictureTest : public VideoPanelTest
{
protected:
    VideoPanelPictureTest() { mRender = true; }
};
} // namespace

// One panel takes the clips in turn, so the facts of a clip must fully replace those of the clip
// before it.
TEST_F(VideoPanelTest, AnOpenedFileIsProbedIntoTheJobAndShownPaused)
{
    EXPECT_STREQ(mPanel->GetVideoWindow().GetDrawText(), kDrawText);
    struct SClip
    {
        const char* name;
        LONG container;
        USHORT width, height;
        double frameRate, aspectRatio;
        ULONG sampleRate;
        USHORT channels;
    } clips[] = {
        {"avi-mjpeg-pcm.avi", SplitterTypeAvi, 320, 240, 25, 4.0 / 3.0, 44100, 2},
        {"mov-mpeg4-odd-pcm.mov", SplitterTypeQuickTime, 171, 97, 30, 171.0 / 97.0, 22050, 1},
        {"wmv-wmv2-wma2.wmv", SplitterTypeWindowsMedia, 320, 240, 25, 4.0 / 3.0, 44100, 2},
        // The probed aspect is the picture's, not its pixels'.
        {"vob-mpeg2-mp2-16x9.vob", SplitterTypeMpeg1, 352, 288, 25, 16.0 / 9.0, 48000, 2},
    };
    for (const SClip& clip : clips)
    {
        SCOPED_TRACE(clip.name);
        ASSERT_TRUE(Open(Clip(clip.name)));
        EXPECT_EQ(mJob.GetVideoInput().GetSplitterType(), clip.container);
        // The expected length is asked of the clip itself; a tenth of a second is allowed for
        // differences in how it is measured.
        EXPECT_NEAR(mJob.GetVideoInput().GetDuration(),
                    std::atof(ProbeEntry(Clip(clip.name), "format", "duration").c_str()), 0.1);
        // The decoders the graph settled on (0: the stage delivers the stream without one).
        EXPECT_EQ(Input().GetVideoType(), mPanel->GetAdministrator().GetVideoType());
        EXPECT_NE(Input().GetVideoType(), VideoTypeNone);
        EXPECT_EQ(InputAudio().GetAudioType(), mPanel->GetAdministrator().GetAudioType());
        EXPECT_NE(InputAudio().GetAudioType(), 1);
        EXPECT_EQ(Input().GetWidth(), clip.width);
        EXPECT_EQ(Input().GetHeight(), clip.height);
        EXPECT_NEAR(Input().GetFrameRate(), clip.frameRate, 0.01);
        EXPECT_NEAR(Input().GetOriginalAspectRatio(), clip.aspectRatio, 0.01);
        EXPECT_EQ(InputAudio().GetSampleRate(), clip.sampleRate);
        EXPECT_EQ(InputAudio().GetChannelCount(), clip.channels);
        EXPECT_EQ(InputAudio().GetBitsPerSample(), 16);

        ASSERT_NE(Graph(), nullptr);
        EXPECT_TRUE(mPanel->GetAdministrator().IsPaused());
        EXPECT_EQ(mPanel->GetPlayBackPanel().GetGraph(), Graph());
        EXPECT_TRUE(IsShown(mPanel->GetVideoWindow()));
        EXPECT_STREQ(mPanel->GetVideoWindow().GetDrawText(), "");
    }
}

TEST_F(VideoPanelTest, AFileWithoutWhatThePanelAsksForIsRefused)
{
    const std::string text = mModules.Folder() + "/text.avi";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the panel opens the file.
    std::ofstream(text) << "not a video file";
    struct SCase
    {
        std::string path;
        LONG mediaType;
        bool accepted;
    } cases[] = {
        {Clip("wav-pcm16.wav"), PreviewMediaVideo, false},
        {Clip("wav-pcm16.wav"), PreviewMediaAudio, true},
        {Clip("avi-msvideo1.avi"), PreviewMediaVideoAndAudio, false},
        {Clip("avi-msvideo1.avi"), PreviewMediaVideo, true},
        {Clip("avi-mjpeg-pcm.avi"), PreviewMediaVideoAndAudio, true},
        {Clip("avi-mjpeg-pcm.avi"), 4, false},
        {text, PreviewMediaVideo, false},
        {mModules.Folder() + "/missing.avi", PreviewMediaVideo, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.path + " for " + std::to_string(c.mediaType));
        // What an earlier file left, so that a refused file is seen to change none of it.
        mPanel->SetMediaType(PreviewMediaVideo);
        // The media type was set back just before, because the last case's request would otherwise
        // decide about this clip.
        ASSERT_TRUE(Open(Clip("mov-mpeg4-pcm.mov")));
        ASSERT_EQ(Input().GetWidth(), 176);

        mPanel->SetMediaType(c.mediaType);
        EXPECT_EQ(Open(c.path), c.accepted);
        if (c.accepted)
        {
            EXPECT_NE(Graph(), nullptr);
            continue;
        }
        EXPECT_STREQ(mJob.GetInputFile().GetFilePath(), "");
        EXPECT_EQ(Graph(), nullptr);
        EXPECT_EQ(mPanel->GetPlayBackPanel().GetGraph(), nullptr);
        // The width and container are still those of the earlier clip: a refusal clears the path
        // and the graph but leaves the probed facts alone.
        EXPECT_EQ(Input().GetWidth(), 176);
        EXPECT_EQ(mJob.GetVideoInput().GetSplitterType(), SplitterTypeQuickTime);
        EXPECT_TRUE(IsShown(mPanel->GetVideoWindow()));
        EXPECT_STREQ(mPanel->GetVideoWindow().GetDrawText(), kDrawText);
    }
}

// A drop ends in the same path change as opening a file, so acceptance and refusal have to look
// the same afterwards.
TEST_F(VideoPanelTest, ADroppedFileIsProbedAsAnOpenedOne)
{
    HWND window = mPanel->GetVideoWindow().m_hWnd;
    EXPECT_TRUE(TestDropFiles(window, {Clip("avi-cinepak-ima.avi")}, 20, 20));
    EXPECT_STREQ(mJob.GetInputFile().GetFilePath(), Clip("avi-cinepak-ima.avi").c_str());
    EXPECT_EQ(Input().GetWidth(), 160);
    EXPECT_EQ(InputAudio().GetSampleRate(), 22050u);
    EXPECT_NE(Graph(), nullptr);

    // Without video the path is cleared, and the window is told the file was not taken.
    EXPECT_TRUE(TestDropFiles(window, {Clip("mp3-stereo.mp3")}, 20, 20));
    // The drop call also returned true for this refused file, so the cleared path is what shows
    // the refusal.
    EXPECT_STREQ(mJob.GetInputFile().GetFilePath(), "");
    EXPECT_EQ(Graph(), nullptr);
    EXPECT_STREQ(mPanel->GetVideoWindow().GetDrawText(), kDrawText);
    CFilePath sound(Clip("wav-pcm16.wav").c_str());
    // Called directly, the import gives its verdict as a return value, which the drop does not
    // pass on.
    EXPECT_FALSE(mPanel->GetVideoWindow().ImportPath(&sound, nullptr));
    CFilePath video(Clip("avi-msvideo1.avi").c_str());
    EXPECT_TRUE(mPanel->GetVideoWindow().ImportPath(&video, nullptr));
    EXPECT_EQ(Input().GetWidth(), 128);
}

TEST_F(VideoPanelTest, TheVideoWindowTakesTheOutputsAspectAboveTheBar)
{
    // The panel 400 pixels wide with its playback bar 300 pixels from the top.
    CWnd& bar = mPanel->GetPlayBackPanel();
    CRect rect;
    // The bar's distance from the bottom is not known beforehand, so it is measured at a height of
    // 400 and the height corrected by the difference. If the top came out at 350, the second
    // height would be 400 + 300 - 350 = 350.
    mPanel->MoveWindow(0, 0, 400, 400);
    UWindowsUtils::GetInParentRect(&bar, &rect);
    mPanel->MoveWindow(0, 0, 400, 400 + 300 - rect.top);
    UWindowsUtils::GetInParentRect(&bar, &rect);
    // Fatal on failure, since the rectangles below are worked out from a bar at exactly 300.
    ASSERT_EQ(rect.top, 300);
    EXPECT_EQ(rect.left, 0);
    CRect client;
    mPanel->GetClientRect(&client);
    EXPECT_EQ(rect.right, client.right);

    // With margins of 8, the larger fitting size is taken and centred, fractions cut off. For 2.35
    // the width limits: 384 / 2.35 gives 163, and (284 - 163) / 2 = 60 puts the top at 68 and the
    // bottom at 231.
    struct SCase
    {
        double aspect;
        CRect expected;
    } cases[] = {
        // 384 x 284 inside the margins: 4:3 is 378 wide, centred across.
        {4.0 / 3.0, CRect(11, 8, 389, 292)},
        {16.0 / 9.0, CRect(8, 42, 392, 258)},
        {2.35, CRect(8, 68, 392, 231)},
        {1.0, CRect(58, 8, 342, 292)},
        // No aspect ratio: 4:3.
        {0.0, CRect(11, 8, 389, 292)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.aspect);
        Output().SetAspectRatio(c.aspect);
        mPanel->PlaceVideo();
        EXPECT_EQ(VideoRect(), c.expected);
    }
    // Without an output: 4:3.
    mPanel->SetVideoOutput(nullptr);
    // The job's output still changes, but the panel is no longer bound to it and must not use its
    // 16:9.
    Output().SetAspectRatio(16.0 / 9.0);
    mPanel->PlaceVideo();
    EXPECT_EQ(VideoRect(), CRect(11, 8, 389, 292));
}

// Building the preview anew is tied to changes of aspect and scaling. A new size or rate is stored
// in the job and taken up at the next rebuild.
TEST_F(VideoPanelTest, OnlyTheAspectAndTheScalingRebuildThePreview)
{
    Output().SetWidth(320);
    Output().SetHeight(180);
    Output().SetAspectRatio(16.0 / 9.0);
    ASSERT_TRUE(Open(Clip("avi-mjpeg-pcm.avi")));
    EXPECT_EQ(ShownSize(), std::make_pair(LONG(320), LONG(180)));

    // A size preset: the preview stays as it is until the aspect handling changes.
    Output().SetWidth(176);
    Output().SetHeight(144);
    Output().SetFrameRate(12);
    EXPECT_EQ(ShownSize(), std::make_pair(LONG(320), LONG(180)));
    Output().SetScaling(VideoScalingPanScan);
    // The scaling change rebuilt the graph, which now picks up the 176 x 144 set earlier.
    EXPECT_EQ(ShownSize(), std::make_pair(LONG(176), LONG(144)));
    EXPECT_TRUE(mPanel->GetAdministrator().IsPaused());
    Output().SetWidth(352);
    Output().SetHeight(288);
    // The input's aspect ratio counts as well as the output's: correcting it brings the waiting
    // 352 x 288 into the preview.
    Input().SetAspectRatio(16.0 / 9.0);
    EXPECT_EQ(ShownSize(), std::make_pair(LONG(352), LONG(288)));
}

TEST_F(VideoPanelTest, ValidateOnlyProbesWithoutAPreview)
{
    mPanel->SetValidateOnly(true);
    ASSERT_TRUE(Open(Clip("avi-mjpeg-pcm.avi")));
    EXPECT_EQ(Input().GetWidth(), 320);
    EXPECT_EQ(InputAudio().GetSampleRate(), 44100u);
    EXPECT_EQ(Graph(), nullptr);
    // With a preview showing, this change would rebuild it; here it must not create one.
    Output().SetAspectRatio(16.0 / 9.0);
    EXPECT_EQ(Graph(), nullptr);
}

// The graph follows the panel's activity and window, while the file stays in the job. That is why
// Activate can build a new graph after Deactivate released the first.
TEST_F(VideoPanelTest, TheGraphGoesWithThePanel)
{
    ASSERT_TRUE(Open(Clip("avi-mjpeg-pcm.avi")));
    ASSERT_NE(Graph(), nullptr);
    mPanel->Deactivate();
    EXPECT_EQ(Graph(), nullptr);
    EXPECT_TRUE(mPanel->Activate());
    ASSERT_NE(Graph(), nullptr);
    // Destroys the window but not the panel object, which can still be asked for its graph.
    mPanel->DestroyWindow();
    EXPECT_EQ(Graph(), nullptr);
    // Without a file there is nothing to show.
    mPanel->SetFile(nullptr);
    EXPECT_FALSE(mPanel->Activate());
}

// Looks at real pixels, so it runs on the fixture that leaves rendering switched on.
TEST_F(VideoPanelPictureTest, TheFirstFrameShowsWhereTheAspectRulesPutIt)
{
    // A 4:3 clip in a 16:9 output.
    Output().SetWidth(320);
    Output().SetHeight(180);
    Output().SetAspectRatio(16.0 / 9.0);
    ASSERT_TRUE(Open(Clip("avi-mjpeg-pcm.avi")));

    struct SCase
    {
        LONG scaling;
        const char* grab;
        bool bands; // black left and right of the picture
    } cases[] = {
        {VideoScalingLetterBox, "video-panel-letter-box", true},
        {VideoScalingScaleToFit, "video-panel-scale-to-fit", false},
        {VideoScalingPanScan, "video-panel-pan-scan", false},
    };
    // The shown picture's grab, and the brightness of a point of the panel in it.
    std::vector<unsigned char> pixels;
    CRect client;
    // Takes a new grab into the shared buffer and refreshes the client size with it. The last
    // condition, four bytes for each client pixel, keeps the indexing in brightness within the
    // buffer.
    auto grab = [&](const char* name)
    {
        const std::string png = GrabFolder() + "/" + name + ".png";
        TestProcessEvents(100);
        pixels.clear();
        mPanel->GetClientRect(&client);
        return GrabWindowToPng(mPanel->m_hWnd, png.c_str()) && DecodeFirstPicture(png, &pixels) &&
               pixels.size() == size_t(client.Width()) * client.Height() * 4;
    };
    // Sums the first three bytes of a pixel and leaves out the fourth, giving 0 for black and up
    // to 765.
    auto brightness = [&](int x, int y)
    {
        const unsigned char* p = &pixels[(size_t(y) * client.Width() + x) * 4];
        return p[0] + p[1] + p[2];
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.grab);
        Output().SetScaling(c.scaling);
        // A changed scaling rebuilds the preview, so the grab waits until the graph is paused on
        // its first frame.
        ASSERT_TRUE(PumpUntil([&] { return mPanel->GetAdministrator().IsPaused(); }));
        ASSERT_TRUE(grab(c.grab));
        const CRect video = VideoRect();
        // 16:9 window; the 4:3 picture letter-boxed into it leaves an eighth of the width on each side.
        EXPECT_NEAR(double(video.Width()) / video.Height(), 16.0 / 9.0, 0.02);
        // In a window 320 wide the 4:3 picture would take 240, leaving bands of 40, which is 320 /
        // 8. The samples below are taken in the middle of each band.
        const int band = video.Width() / 8;
        for (int y : {video.top + 10, video.CenterPoint().y, video.bottom - 10})
        {
            const int left = brightness(video.left + band / 2, y);
            const int right = brightness(video.right - band / 2, y);
            if (c.bands)
            {
                EXPECT_LT(left, 60) << y;
                EXPECT_LT(right, 60) << y;
            }
            else
            {
                // One lit side is enough, because the picture itself may be dark at a single
                // point.
                EXPECT_GT(std::max(left, right), 60) << y;
            }
        }
        int lit = 0;
        // Counts lit points along the middle row between the bands, in steps of 8 and 4 pixels
        // clear of the band edges, so that an entirely black window cannot pass as letter-boxed.
        for (int x = video.left + band + 4; x < video.right - band - 4; x += 8)
            lit += brightness(x, video.CenterPoint().y) > 120;
        EXPECT_GT(lit, 5);
    }

    // The panel grown while the picture shows: the picture fills the moved video window to its edge.
    const CRect before = VideoRect();
    // Pan and scan is still set from the last case, so the picture is expected to reach the
    // window's edges.
    mPanel->MoveWindow(0, 0, 760, 520);
    ASSERT_TRUE(grab("video-panel-resized"));
    const CRect after = VideoRect();
    ASSERT_GT(after.Width(), before.Width() + 100);
    int lit = 0;
    // Samples a column 6 pixels inside the new right edge, where a picture left at its old size
    // would not reach.
    for (int y = after.top + 10; y < after.bottom - 10; y += 8)
        lit += brightness(after.right - 6, y) > 120;
    EXPECT_GT(lit, 3);
}
