// The batch loop over real clips converted one after the other, an unreadable one among them, and a
// loop cancelled during an item.

#include "EngineFixture.h"

#include "graphkit/DirectShowLoop.h"
#include "graphkit/VideoWriterAdministrator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Converts each input to a small MJPEG AVI of the same name in the output folder.
class CConvertLoop : public CDirectShowLoop
{
public:
    CConvertLoop(std::vector<std::string> inputs, std::string folder)
        : mInputs(std::move(inputs)), mFolder(std::move(folder))
    {
    }

    CDirectShowAdministrator* CreateAdministrator() override
    {
        ++created;
        return new CVideoConverterAdministrator();
    }
    bool NextItem() override { return ++mItem < int(mInputs.size()); }
    bool ProcessItem() override
    {
        auto* task = static_cast<CVideoConverterAdministrator*>(mAdministrator);
        task->SetInputFile(mInputs[mItem].c_str());
        task->SetInputSplitterType(SplitterTypeAvi);
        task->SetInputAudioType(EAudioType(0));
        task->SetFilePath(Output(mItem).c_str());
        task->SetSplitterType(SplitterTypeAvi);
        task->SetVideoType(VideoTypeMotionJpeg);
        task->SetAudioType(AudioTypePcm);
        task->SetSampleRate(22050);
        task->SetChannelCount(2);
        task->SetBitsPerSample(16);
        task->SetWidth(160);
        task->SetHeight(120);
        task->SetFrameRate(25);
        return task->Create() && task->Play();
    }
    void FailItem() override { failed.push_back(mInputs[mItem]); }
    void FinishLoop() override { ++finished; }

    std::string Output(int item) const { return mFolder + "/" + std::to_string(item) + ".avi"; }
    void Rewind() { mItem = -1; }

    int created = 0;
    int finished = 0;
    std::vector<std::string> failed;

private:
    std::vector<std::string> mInputs;
    std::string mFolder;
    int mItem = -1;
};

// A loop that makes no task.
class CEmptyLoop : public CDirectShowLoop
{
public:
    bool NextItem() override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};
} // namespace

TEST(DirectShowLoop, ConvertsTheReadableClipsAndReportsTheUnreadableOne)
{
    CModuleHome home;
    CTaskWindow window;
    const std::string folder = OutputFolder(home);
    const std::string unreadable = folder + "/unreadable.avi";
    std::ofstream(unreadable) << std::string(8192, 'x');
    const std::vector<std::string> inputs{Clip("avi-mjpeg-pcm.avi"), unreadable,
                                          Clip("avi-msmpeg4-adpcm.avi")};
    CConvertLoop loop(inputs, folder);
    CRecorder recorder;
    loop.AddListener(&recorder);
    loop.SetVideoWindow(window.Window());

    ASSERT_TRUE(loop.Start());
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 1);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(MessageLoopFinished) > 0; }, 120));
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 2);
    EXPECT_EQ(recorder.Count(MessageLoopFinished), 1);
    EXPECT_EQ(recorder.messages.back().a, &loop);
    EXPECT_EQ(loop.failed, std::vector<std::string>{unreadable});
    EXPECT_EQ(loop.finished, 1);
    EXPECT_EQ(loop.created, 1);
    // The task stays made, its last graph released.
    ASSERT_NE(loop.GetAdministrator(), nullptr);
    EXPECT_EQ(loop.GetAdministrator()->GetGraph(), nullptr);

    for (int item : {0, 2})
    {
        SCOPED_TRACE(item);
        const std::string output = loop.Output(item);
        EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "mjpeg");
        EXPECT_EQ(ProbeEntry(output, "v", "width,height"), "160\n120");
        EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), "pcm_s16le");
        EXPECT_NEAR(std::atoi(ProbeEntry(output, "v", "nb_read_frames").c_str()), 50, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(loop.Output(1)));
    loop.RemoveListener(&recorder);
}

TEST(DirectShowLoop, CancelledDuringAnItemAndStartedAgain)
{
    CModuleHome home;
    CTaskWindow window;
    const std::string folder = OutputFolder(home);
    CConvertLoop loop({Clip("avi-mjpeg-640x480-pcm-20s.avi"), Clip("avi-mjpeg-pcm.avi")}, folder);
    CRecorder recorder;
    loop.AddListener(&recorder);
    loop.SetVideoWindow(window.Window());
    ASSERT_TRUE(loop.Start());
    CDirectShowAdministrator* first = loop.GetAdministrator();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());

    loop.Cancel();
    EXPECT_EQ(loop.GetAdministrator(), nullptr);
    EXPECT_EQ(recorder.Count(MessageLoopFinished), 1);
    EXPECT_EQ(loop.finished, 0);
    EXPECT_TRUE(loop.failed.empty());
    // Nothing more arrives from the cancelled item.
    TestProcessEvents(200);
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 1);

    // Started again, a new task runs the list from where the subclass says: here its start.
    loop.Rewind();
    ASSERT_TRUE(loop.Start());
    EXPECT_EQ(loop.created, 2);
    loop.Cancel();
    EXPECT_EQ(recorder.Count(MessageLoopFinished), 2);
    loop.RemoveListener(&recorder);
}

TEST(DirectShowLoop, WithoutATaskItDoesNotStart)
{
    CEmptyLoop loop;
    CRecorder recorder;
    loop.AddListener(&recorder);
    EXPECT_FALSE(loop.Start());
    EXPECT_EQ(loop.asked, 0);
    EXPECT_TRUE(recorder.messages.empty());
    loop.RemoveListener(&recorder);
}
