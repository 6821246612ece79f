// The batch loops over real clips of the test media, the outputs read back with ffprobe; the loop's
// progress arithmetic and its questions over an administrator that reports a progress it is given.

#include "graphkit/tests/EngineFixture.h"

#include "mediapanels/MediaBatchLoop.h"

#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "mediamodel/MediaBatch.h"

#include "uikit/DirectShow.h"
#include "uikit/Resource.h"
#include "uikit/tests/WindowTest.h"

#include "mediapanels/tests/PanelTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Builds a batch item as if its input had been probed: the container number and the duration are
// taken as given, not read from the file. The output is a bare name that the loop joins to the
// batch's folder. The caller passes the raw pointer on to the batch and does not delete it.
CAudioReader* Item(const std::string& input, const char* output, LONG container, double duration)
{
    auto* item = new CAudioReader;
    item->GetInputFile().SetFilePath(input.c_str());
    item->GetOutputFile().SetFilePath(output);
    item->GetVideoInput().SetSplitterType(container);
    item->GetVideoInput().SetDuration(duration);
    return item;
}

// Runs the loop until it says it is finished.
bool RunLoop(CMediaBatchLoop& loop, CRecorder& recorder, int seconds = 60)
{
    loop.Start();
    // The result of Start is not looked at, since the finished message decides. The messages are
    // counted, so a loop that finishes while still inside Start is noticed too. The recorder has
    // to be listening before this is called.
    return PumpUntil([&] { return recorder.Count(MessageLoopFinished) > 0; }, seconds);
}

TEST(BatchLoops, AudioBatchConvertsEachItemAndNamesTheOnesItCouldNot)
{
    StDirectShow com;
    CModuleHome home;
    CTaskWindow window;
    const std::string out = OutputFolder(home) + "/";
    const std::string broken = home.Folder() + "/broken.wav";
    std::ofstream(broken) << "not a sound at all";
    const std::string sameInput = out + "same.wav";
    // The copy lies in the output folder under the name its item writes to, so input and output
    // are the same path and the loop has to refuse the item.
    fs::copy_file(Clip("wav-pcm16.wav"), sameInput);

    CAudioBatch batch;
    batch.GetOutputFile().SetFilePath(out.c_str());
    batch.AddFile(Item(Clip("wav-pcm16.wav"), "pcm16.mp3", 5, 2));
    batch.AddFile(Item(broken, "broken.mp3", 5, 1));
    batch.AddFile(Item(sameInput, "same.wav", 5, 2));
    batch.AddFile(Item(Clip("wav-adpcm.wav"), "adpcm.mp3", 5, 2));

    CAudioBatchLoop loop;
    loop.SetBatch(&batch);
    loop.SetVideoWindow(window.Window());
    CRecorder recorder;
    loop.AddListener(&recorder);
    // Queued before the run, because the loop reports its failures in a message box when it ends.
    QueuePromptAnswer(EPromptKind::MessageBox, paneltest::Ok());
    std::vector<std::string> texts;
    // The text describes the item being converted at that moment, so it has to be taken while the
    // item starts; after the run it could not be checked for each one.
    recorder.onMessage = [&](LONG msg, const void*, const void*)
    {
        if (msg == MessageLoopItemStarted)
            texts.push_back(loop.GetText());
    };
    ASSERT_TRUE(RunLoop(loop, recorder));

    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 2);
    ASSERT_EQ(texts.size(), 2u);
    // Searching backwards from position 0 matches only at the start, so this tests the prefix and
    // ignores the time estimate behind it. The number is the item's place in the batch, not a
    // count of conversions: the second item that starts is the fourth of four.
    EXPECT_EQ(texts[0].rfind("Converting 1 out of 4 files... ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("Converting 4 out of 4 files... ", 0), 0u) << texts[1];
    for (const char* name : {"pcm16.mp3", "adpcm.mp3"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProbeEntry(out + name, "a", "codec_name"), "mp3");
        // The leading zero keeps the conversion from throwing when the probe returns nothing: an
        // empty answer reads as 0 and fails the comparison, while 2.0 becomes 02.0 and keeps its
        // value.
        EXPECT_NEAR(std::stod("0" + ProbeEntry(out + name, "format", "duration")), 2.0, 0.2);
    }
    EXPECT_FALSE(fs::exists(out + "broken.mp3"));
    // The input that was to be its own output is as it was.
    EXPECT_EQ(fs::file_size(sameInput), fs::file_size(Clip("wav-pcm16.wav")));
    const auto& log = GetPromptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text,
              "The following files are not converted. Please make sure they exist, and the input "
              "file name is different from the output file name.\n" +
                  broken + "\n" + sameInput + "\n");
    // Failed items count as done, so the progress reaches the end although two of the four were
    // not converted.
    EXPECT_DOUBLE_EQ(loop.GetProgress(), 1.0);
    ClearPromptResponder();
    // The recorder is declared after the loop and so destroyed before it. It has to be taken off
    // first, or the loop would keep a pointer to a listener that is gone.
    loop.RemoveListener(&recorder);
}

TEST(BatchLoops, VideoBatchWritesEachClipAsAvi)
{
    StDirectShow com;
    CModuleHome home;
    CTaskWindow window;
    const std::string out = OutputFolder(home);
    const std::string unreadable = home.Folder() + "/unreadable.avi";
    std::ofstream(unreadable) << "RIFF but nothing after it";

    CVideoBatch batch;
    // The folder without its trailing slash: the items still land inside it.
    batch.GetOutputFile().SetFilePath(out.c_str());
    batch.AddFile(Item(Clip("avi-mjpeg-pcm.avi"), "first.avi", 1, 2));
    batch.AddFile(Item(unreadable, "unreadable-out.avi", 1, 2));
    batch.AddFile(Item(Clip("avi-rgb24-pcm.avi"), "second.avi", 1, 2));
    CVideoBatchLoop loop;
    loop.SetBatch(&batch);
    loop.SetVideoWindow(window.Window());
    CRecorder recorder;
    loop.AddListener(&recorder);
    QueuePromptAnswer(EPromptKind::MessageBox, paneltest::Ok());
    ASSERT_TRUE(RunLoop(loop, recorder, 120));

    // The unreadable clip never counts as started; it shows up only in the message at the end.
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 2);
    for (const char* name : {"/first.avi", "/second.avi"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProbeEntry(out + name, "format", "format_name"), "avi");
        EXPECT_FALSE(ProbeEntry(out + name, "v", "codec_name").empty());
        EXPECT_NEAR(std::stod("0" + ProbeEntry(out + name, "format", "duration")), 2.0, 0.3);
    }
    const auto& log = GetPromptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find(unreadable + "\n"), std::string::npos) << log[0].text;
    ClearPromptResponder();
    loop.RemoveListener(&recorder);
}

// An administrator that builds nothing and reports the progress it is given; its completion is broadcast
// by the test, as its graph would.
class CProgressAdministrator : public CAudioConverterAdministrator
{
public:
    double GetProgress() override { return progress; }
    char* GetEstimateTime() override { return const_cast<char*>("the last file's estimate"); }
    // The loop moves on inside this call: when it returns, the next item that passes the checks is
    // already the current one, with no events to pump.
    void Complete() { Broadcast(MessageGraphComplete, this, nullptr); }
    // The finished part of the current item, from 0 to 1. The loop does not reset it between
    // items, so a value set for one still holds for the next.
    double progress = 0;
};

// The loop over that administrator: an item starts when the loop's checks let it.
class CCheckedLoop : public CAudioBatchLoop
{
public:
    CDirectShowAdministrator* CreateAdministrator() override { return new CProgressAdministrator; }
    // Stands in for building a graph: an item whose checks fail is a failed item, and the loop
    // goes on to the next. The input file itself does not have to exist.
    bool ProcessItem() override { return mAdministrator && ValidateFileItem(); }
    // The cast holds because CreateAdministrator above makes this type. After Cancel there is no
    // administrator, so there is no task to use until the next Start.
    CProgressAdministrator* Task() { return static_cast<CProgressAdministrator*>(mAdministrator); }
};

TEST(BatchLoops, ProgressIsOverTheWholeBatch)
{
    CAudioBatch batch;
    batch.GetOutputFile().SetFilePath("/nowhere/");
    batch.AddFile(Item("/in/a.wav", "a.mp3", 5, 10));
    batch.AddFile(Item("/in/b.wav", "b.mp3", 5, 20));
    batch.AddFile(Item("/in/c.wav", "c.mp3", 5, 30));
    CCheckedLoop loop;
    EXPECT_DOUBLE_EQ(loop.GetProgress(), 0);
    EXPECT_STREQ(loop.GetText(), "");
    loop.SetBatch(&batch);
    ASSERT_TRUE(loop.Start());

    loop.Task()->progress = 0.5;
    // Items weigh by their duration, not equally: half of the first is 0.5 x 10 seconds out of 10
    // + 20 + 30.
    EXPECT_DOUBLE_EQ(loop.GetProgress(), 5.0 / 60);
    loop.Task()->Complete();
    // The second item half done: (0.5 x 20 + 10) / 60.
    EXPECT_DOUBLE_EQ(loop.GetProgress(), 1.0 / 3);
    // The qualified call goes past any override to the estimate of the base class, which is what
    // the text shows for an item that is not the last.
    const std::string estimate = loop.CWindowsProgressAction::GetEstimateTime();
    EXPECT_EQ(std::string(loop.GetText()), "Converting 2 out of 3 files... " + estimate);
    EXPECT_FALSE(loop.IsLastItem());
    loop.Task()->Complete();
    EXPECT_TRUE(loop.IsLastItem());
    // The last item tells the administrator's own estimate.
    EXPECT_STREQ(loop.GetText(), "Converting 3 out of 3 files... the last file's estimate");
    EXPECT_EQ(loop.GetChildAction(), static_cast<CProgressAction*>(loop.Task()));
    loop.Task()->Complete();
    EXPECT_DOUBLE_EQ(loop.GetProgress(), 1.0);

    // One item: no plural ending, the administrator's estimate.
    CAudioBatch one;
    one.AddFile(Item("/in/a.wav", "a.mp3", 5, 4));
    CCheckedLoop single;
    single.SetBatch(&one);
    ASSERT_TRUE(single.Start());
    EXPECT_STREQ(single.GetText(), "Converting 1 out of 1 file... the last file's estimate");

    // Durations of 0: progress 0 throughout.
    CAudioBatch unknown;
    unknown.AddFile(Item("/in/a.wav", "a.mp3", 5, 0));
    CCheckedLoop zero;
    zero.SetBatch(&unknown);
    ASSERT_TRUE(zero.Start());
    zero.Task()->progress = 0.7;
    // With a total of 0 the division would give no number, so the loop has to answer 0 whatever
    // the administrator reports.
    EXPECT_DOUBLE_EQ(zero.GetProgress(), 0);
}

TEST(BatchLoops, ExistingOutputsAreOverwrittenOnlyWhenTheUserAgrees)
{
    CTemporaryHome home;
    const std::string out = home.Folder() + "/";
    CAudioBatch batch;
    batch.GetOutputFile().SetFilePath(out.c_str());
    for (const char* name : {"a", "b", "c"})
    {
        std::ofstream(out + name + ".mp3") << "an earlier output";
        batch.AddFile(Item(out + name + ".wav", (std::string(name) + ".mp3").c_str(), 5, 1));
    }
    CCheckedLoop loop;
    loop.SetBatch(&batch);

    // "No" with "Apply to All": every later existing output of the run fails without a question.
    int asked = 0;
    windowtest::OnDialog(IDD_REPEAT_PROMPTER,
                         [&](HWND dialog)
                         {
                             ++asked;
                             EXPECT_EQ(windowtest::ItemText(dialog, IDC_PROMPT_TEXT),
                                       "The file " + out + "a.mp3 already exists. Do you want to overwrite?");
                             // The box is ticked before the answer is given, because the answer
                             // ends the dialog.
                             windowtest::Click(dialog, IDC_APPLY_TO_ALL);
                             windowtest::Click(dialog, IDNO);
                             return IDNO;
                         });
    QueuePromptAnswer(EPromptKind::MessageBox, paneltest::Ok());
    EXPECT_FALSE(loop.Start());
    EXPECT_EQ(asked, 1);
    std::vector<SPromptRequest> log = GetPromptLog();
    ASSERT_FALSE(log.empty());
    // The first line is the heading; what follows it is the list of inputs. All three are there
    // although only the first was asked about.
    EXPECT_EQ(log.back().text.substr(log.back().text.find('\n') + 1),
              out + "a.wav\n" + out + "b.wav\n" + out + "c.wav\n");

    // The next run asks again; "Yes" for the first, then the others are asked one by one.
    asked = 0;
    std::vector<int> answers{IDYES, IDNO, IDYES};
    windowtest::OnDialog(IDD_REPEAT_PROMPTER,
                         [&](HWND dialog)
                         {
                             int answer = answers[asked++];
                             windowtest::Click(dialog, answer);
                             return answer;
                         });
    CRecorder recorder;
    loop.AddListener(&recorder);
    // Start asks about a and gets Yes, so a is running when it returns. Completing it asks about
    // b, which is refused and skipped, then about c, which starts. That makes three questions and
    // two starts, and with c still running there is no finished message yet.
    EXPECT_TRUE(loop.Start());
    loop.Task()->Complete();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 2);
    EXPECT_EQ(recorder.Count(MessageLoopFinished), 0);
    ClearPromptResponder();
    loop.RemoveListener(&recorder);
}

TEST(BatchLoops, CancelAndAnEmptyBatchReportNothing)
{
    CAudioBatch batch;
    batch.GetOutputFile().SetFilePath("/in/");
    batch.AddFile(Item("/in/a.wav", "a.mp3", 5, 1));
    batch.AddFile(Item("/in/b.wav", "b.wav", 5, 1)); // its own output: fails
    batch.AddFile(Item("/in/c.wav", "c.mp3", 5, 1));
    CCheckedLoop loop;
    loop.SetBatch(&batch);
    CRecorder recorder;
    loop.AddListener(&recorder);
    ASSERT_TRUE(loop.Start());
    loop.Task()->Complete(); // the second fails, the third starts
    EXPECT_EQ(recorder.Count(MessageLoopItemStarted), 2);
    // Cancelling drops the administrator and still sends the finished message once, but the
    // failure of b is not reported to the user.
    loop.Cancel();
    EXPECT_EQ(loop.GetAdministrator(), nullptr);
    EXPECT_EQ(recorder.Count(MessageLoopFinished), 1);
    EXPECT_TRUE(GetPromptLog().empty());

    // A later start makes a new administrator and starts over.
    ASSERT_TRUE(loop.Start());
    EXPECT_NE(loop.GetAdministrator(), nullptr);
    EXPECT_EQ(loop.GetCurrentItem(), batch.GetFile(0));
    loop.RemoveListener(&recorder);

    CAudioBatch empty;
    CCheckedLoop idle;
    idle.SetBatch(&empty);
    CRecorder finished;
    idle.AddListener(&finished);
    // No item can start, so Start returns false, yet a listener waiting for the end is still told.
    EXPECT_FALSE(idle.Start());
    EXPECT_EQ(finished.Count(MessageLoopFinished), 1);
    EXPECT_TRUE(GetPromptLog().empty());
    idle.RemoveListener(&finished);
    ClearPromptResponder();
}
} // namespace
