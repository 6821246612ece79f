// The media batch lists over real clips of the test media: each file probed through a real playback
// administrator before it becomes an item.

#include "graphkit/tests/EngineFixture.h"

#include "mediapanels/MediaBatchListControl.h"

#include "graphkit/FilePlaybackAdministrator.h"
#include "mediamodel/MediaBatch.h"
#include "uikit/DirectShow.h"

#include "mediapanels/tests/PanelTest.h"
#include "uikit/tests/WindowTest.h"

#include "ui/CommCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace paneltest;

namespace
{
// The text is copied into a std::string before the temporary from GetItemText goes away, so the
// tests compare content and gtest prints readable values.
std::string Cell(CListCtrl& list, int row, int column)
{
    return static_cast<const char*>(list.GetItemText(row, column));
}

// Each test keeps its batch and list as locals, so they are destroyed before the fixture's
// mPlayback, to which the list holds a pointer.
class MediaBatchListsTest : public CPanelHostTest
{
protected:
    void SetUp() override
    {
        CPanelHostTest::SetUp();
        mOut = OutputFolder(mHome);
    }

    // Works for the audio and the video list alike. It fills a list passed by reference and
    // returns nothing, because ASSERT_TRUE can stand only in a void function.
    template <typename T>
    void MakeList(T& list)
    {
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(0, 0, 620, 260), mHost, 100));
        // The administrator has to be set before a file is added or dropped, since files are
        // probed through it.
        list.SetPlaybackAdministrator(&mPlayback);
        mPlayback.SetVideoWindow(mWindow.Window());
        TestProcessEvents();
    }

    // The name may carry a subfolder: "songs/pcm16.wav" first creates songs under the output
    // folder. Overwriting keeps a file left there by an earlier copy from making copy_file throw.
    // The returned path is the full one.
    std::string Copy(const char* clip, const std::string& name)
    {
        fs::path to = fs::path(mOut) / name;
        fs::create_directories(to.parent_path());
        fs::copy_file(Clip(clip), to, fs::copy_options::overwrite_existing);
        return to.string();
    }

    // Members are destroyed in reverse order, so mCom, declared first, outlives the playback
    // administrator, and so does the window given to it.
    StDirectShow mCom;
    CModuleHome mHome;
    CTaskWindow mWindow;
    CFilePlaybackAdministrator mPlayback;
    std::string mOut;
};

// One drop brings four candidates, three through the folder and one by its own path. Two become
// items and two are refused.
TEST_F(MediaBatchListsTest, AudioFilesDroppedWithAFolderAreProbedAndTheOthersNamed)
{
    CAudioBatch batch;
    CAudioBatchListControl list;
    MakeList(list);
    list.SetObject(&batch);

    Copy("wav-pcm16.wav", "songs/pcm16.wav");
    Copy("mp3-stereo.mp3", "songs/stereo.mp3");
    std::ofstream(mOut + "/songs/notes.txt") << "no sound here";
    const std::string silent = Copy("avi-msvideo1.avi", "silent.avi");
    // The answer must be queued before the drop, because the message box comes up while the drop
    // is being handled.
    QueuePromptAnswer(EPromptKind::MessageBox, Ok());
    ASSERT_TRUE(TestDropFiles(list.m_hWnd, {mOut + "/songs/", silent}, 20, 40));

    ASSERT_EQ(batch.GetFileCount(), 2);
    ASSERT_EQ(list.GetItemCount(), 2);
    const auto& log = GetPromptLog();
    // Both refusals, one from the folder and one dropped singly, share a single message.
    ASSERT_EQ(log.size(), 1u);
    // The folder's entries are listed in an order of their own; only the refused are named.
    EXPECT_NE(log[0].text.find("The following files do not contain recognizable audio:\n"),
              std::string::npos);
    // The tab directly before the name shows that refused files are listed without their folder.
    EXPECT_NE(log[0].text.find("\tnotes.txt\n"), std::string::npos);
    EXPECT_NE(log[0].text.find("\tsilent.avi\n"), std::string::npos);

    // The folder's order is open, so the row is found by name; with two rows, not 0 means 1. The
    // same index then serves for the row and for the batch's file.
    int pcm = Cell(list, 0, 0) == "pcm16.wav" ? 0 : 1;
    EXPECT_EQ(Cell(list, pcm, 3), "44100");
    EXPECT_EQ(Cell(list, pcm, 4), "Stereo");
    EXPECT_EQ(Cell(list, pcm, 5), "16 bits");
    EXPECT_EQ(list.GetObjectText(batch.GetFile(pcm), 6, false), CString("Error"));
    // With the last argument true, column 0 gives the full path, while the row itself shows just
    // the file name.
    EXPECT_EQ(list.GetObjectText(batch.GetFile(pcm), 0, true), CString((mOut + "/songs/pcm16.wav").c_str()));
    EXPECT_EQ(list.GetObjectImage(batch.GetFile(pcm)), 0);
    // The playback administrator holds no graph between probes.
    EXPECT_EQ(mPlayback.GetGraph(), nullptr);
    windowtest::Grab(mHost->m_hWnd, "audio-batch-list");

    // A row follows its item's output file.
    batch.GetFile(pcm)->GetOutputFile().SetFilePath("/elsewhere/renamed.mp3");
    // Nothing is called on the list after the path is changed, so the new text shows that the list
    // listens to its items. The column holds the name without "/elsewhere/".
    EXPECT_EQ(Cell(list, pcm, 1), "renamed.mp3");
}

TEST_F(MediaBatchListsTest, VideoRowsTellSizeAndSound)
{
    CVideoBatch batch;
    CVideoBatchListControl list;
    MakeList(list);
    list.SetObject(&batch);
    struct SCase
    {
        const char* clip;
        const char* size;
        const char* audio;
    };
    // The cases are added in this order, so a case's index is also its row and its index in the
    // batch.
    const SCase cases[] = {
        {"avi-msmpeg4-adpcm.avi", "160x120", "22.05khz"},
        {"avi-mjpeg-pcm.avi", "320x240", "44.10khz"},
        {"avi-msvideo1.avi", "128x96", "None"},
    };
    for (const SCase& c : cases)
        ASSERT_TRUE(list.AddFile(Clip(c.clip).c_str())) << c.clip;
    // Sound alone is refused by the video list.
    EXPECT_FALSE(list.AddFile(Clip("wav-pcm16.wav").c_str()));
    // Four files were offered and three rows exist: the refused one left nothing behind.
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(cases[row].clip);
        EXPECT_EQ(Cell(list, row, 0), cases[row].clip);
        EXPECT_EQ(Cell(list, row, 3), cases[row].size);
        EXPECT_EQ(Cell(list, row, 4), cases[row].audio);
        EXPECT_EQ(list.GetObjectImage(batch.GetFile(row)), 1);
    }
    // Only the hours, minutes and seconds are compared; what follows them in the cell is left
    // open.
    EXPECT_EQ(Cell(list, 0, 2).substr(0, 8), "00:00:02");
}

// Follows one list through playing, pausing and leaving the selected row, then through removal.
TEST_F(MediaBatchListsTest, SelectedFilePlaysUntilItsRowIsLeft)
{
    CAudioBatch batch;
    CAudioBatchListControl list;
    MakeList(list);
    list.SetObject(&batch);
    ASSERT_TRUE(list.AddFile(Clip("wav-pcm16.wav").c_str()));
    ASSERT_TRUE(list.AddFile(Clip("mp3-stereo.mp3").c_str()));

    // Nothing selected: the user is told, nothing plays.
    QueuePromptAnswer(EPromptKind::MessageBox, Ok());
    list.Play();
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].text, "Please select a file to play.");
    EXPECT_TRUE(mPlayback.IsStopped());

    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    TestProcessEvents();
    list.Play();
    EXPECT_TRUE(mPlayback.IsPlaying());
    // Row 1 is the second file added, the MP3, so Play took the selected row and not the first.
    EXPECT_STREQ(mPlayback.GetFilePath(), Clip("mp3-stereo.mp3").c_str());
    list.Pause();
    EXPECT_TRUE(mPlayback.IsPaused());
    list.Play();
    EXPECT_TRUE(mPlayback.IsPlaying());

    // Another row's change leaves it playing; leaving the playing row stops it.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 stays selected throughout, as the list allows several selected rows. Row 0 losing its
    // selection would stop playback if the list did not check which row is the playing one.
    list.SetItemState(0, 0, LVIS_SELECTED);
    TestProcessEvents();
    EXPECT_TRUE(mPlayback.IsPlaying());
    list.SetItemState(1, 0, LVIS_SELECTED);
    TestProcessEvents();
    EXPECT_TRUE(mPlayback.IsStopped());
    // Stopping also lets go of the graph, so the file is not held once its row is left.
    EXPECT_EQ(mPlayback.GetGraph(), nullptr);

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Remove takes the selected row, here row 0, out of the batch; Clear needs no selection.
    list.Remove();
    EXPECT_EQ(batch.GetFileCount(), 1);
    list.Clear();
    EXPECT_EQ(batch.GetFileCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
}
} // namespace
