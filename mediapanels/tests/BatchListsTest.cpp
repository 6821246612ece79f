// The batch lists driven through their real list views on Qt's offscreen platform, over real pictures and
// clips of the test media.

#include "mediapanels/BitmapFileListControl.h"

#include "mediamodel/SlideShow.h"

#include "uikit/Registry.h"
#include "uikit/tests/WindowTest.h"

#include "mediapanels/tests/PanelTest.h"

#include "ui/afx/Frame.h"
#include "ui/CommCtrl.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace paneltest;
using namespace windowtest;

namespace
{
std::string Cell(CListCtrl& list, int row, int column)
{
    return static_cast<const char*>(list.GetItemText(row, column));
}

// Whatever was selected before, exactly these rows are selected afterwards: all rows are cleared
// first, then the listed ones are set. The mask limits both writes to the selection bit, and an
// empty list leaves nothing selected.
void SelectRows(CListCtrl& list, std::initializer_list<int> rows)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    TestProcessEvents();
}

// A folder of its own for each test: the per-user settings and the files dropped or chosen.
class BatchListsTest : public CPanelHostTest
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it makes over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/mediapanels-batch-lists-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", (mHome + "/home").c_str(), 1);
        // The base class starts after the settings variable points into the new folder, so
        // settings it opens are already the test's own.
        CPanelHostTest::SetUp();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the base class goes first, while the folder and
        // the variable still exist. The removal reports into an error code, so a file that cannot
        // be deleted does not throw out of the teardown.
        CPanelHostTest::TearDown();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    // A fatal assertion only returns from the function it stands in. The helper therefore has to
    // be void, and after a failed creation the test itself still goes on.
    template <typename T>
    void MakeList(T& list)
    {
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(0, 0, 620, 260), mHost, 100));
        TestProcessEvents();
    }

    // A copy of a test medium under another name, in a folder of the test.
    std::string Copy(const char* medium, const std::string& name)
    {
        fs::path to = fs::path(mHome) / name;
        fs::create_directories(to.parent_path());
        // A name used twice in one test replaces the earlier copy; without the option the second
        // copy would throw.
        fs::copy_file(Media(medium), to, fs::copy_options::overwrite_existing);
        return to.string();
    }
    std::string Write(const std::string& name, const char* text)
    {
        fs::path to = fs::path(mHome) / name;
        fs::create_directories(to.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(to) << text;
        return to.string();
    }

    std::string mHome;
};

std::vector<std::string> SlideNames(const CSlideShow& show)
{
    std::vector<std::string> names;
    for (int i = 0; i < show.GetSlideCount(); ++i)
        names.push_back(static_cast<const char*>(show.GetSlide(i)->GetImageFile().GetFileNameOnly()));
    return names;
}

TEST_F(BatchListsTest, DroppedPicturesBecomeSlidesAndTheRestIsNamed)
{
    CSlideShow show;
    CBitmapFileListControl list;
    MakeList(list);
    list.SetObject(&show);

    std::string folder = mHome + "/pictures";
    Copy("picture.bmp", "pictures/a.bmp");
    Copy("picture.gif", "pictures/b.gif");
    Copy("picture.jpg", "pictures/Photo.JPG");
    Write("pictures/notes.txt", "not a picture");
    std::string png = Copy("picture.png", "more/c.png");
    std::string broken = Write("more/d.jpg", "no picture either");
    QueuePromptAnswer(EPromptKind::MessageBox, Ok());
    // The folder brings three pictures and notes.txt, the two single files are c.png and d.jpg:
    // four slides and two refusals, told in one message. d.jpg has a picture's extension but text
    // inside, so the extension alone does not make a slide.
    ASSERT_TRUE(TestDropFiles(list.m_hWnd, {folder + "/", png, broken}, 20, 40));

    ASSERT_EQ(show.GetSlideCount(), 4);
    ASSERT_EQ(list.GetItemCount(), 4);
    const auto& log = GetPromptLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "The following files are not recognizable images:\n\tnotes.txt\n\td.jpg\n");

    // Each row: the name and the folder, the picture by the kind of file; the slide has the picture's size.
    for (int row = 0; row < 4; ++row)
    {
        CSlideInfo* slide = show.GetSlide(row);
        std::string name = static_cast<const char*>(slide->GetImageFile().GetFileNameOnly());
        EXPECT_EQ(Cell(list, row, 0), name);
        EXPECT_EQ(Cell(list, row, 1), static_cast<const char*>(slide->GetImageFile().GetPathOnly()));
        EXPECT_EQ(slide->GetWidth(), 160) << name;
        EXPECT_EQ(slide->GetHeight(), 120) << name;
        // Looked up by name, so the order in which the folder's files were added does not matter.
        // The bitmap and the PNG share picture 0, and the upper-case extension of Photo.JPG still
        // gets the JPEG picture.
        int expected = name == "b.gif" ? 1 : name == "Photo.JPG" ? 2 : 0;
        EXPECT_EQ(list.GetObjectImage(slide), expected) << name;
    }
    EXPECT_EQ(list.GetObjectImage(nullptr), 0);
    EXPECT_EQ(list.GetObjectText(show.GetSlide(0), 2, false), CString("Error"));
    Grab(mHost->m_hWnd, "picture-list");
}

TEST_F(BatchListsTest, SelectedSlidesMoveTogetherInTheirOrder)
{
    struct SCase
    {
        bool up;
        std::initializer_list<int> selected;
        std::vector<std::string> order;
    };
    // Moving up puts the selected slides together in front of the slide before the first of them:
    // with 2 and 4 selected, s2 and s4 land before s1. When the first is already at the top, as
    // with 0 and 3, nothing moves, not even s3. Moving down with 1 and 2 selected puts both after
    // s3, and a selection that reaches the end stays where it is.
    const SCase cases[] = {
        {true, {2, 4}, {"s0", "s2", "s4", "s1", "s3", "s5"}},
        {false, {1, 2}, {"s0", "s3", "s1", "s2", "s4", "s5"}},
        {true, {0, 3}, {"s0", "s1", "s2", "s3", "s4", "s5"}},
        {false, {5}, {"s0", "s1", "s2", "s3", "s4", "s5"}},
        // Not neighbours: together after the slide that followed the last of them.
        {false, {0, 4}, {"s1", "s2", "s3", "s5", "s0", "s4"}},
        {true, {}, {"s0", "s1", "s2", "s3", "s4", "s5"}},
    };
    for (const SCase& c : cases)
    {
        CSlideShow show;
        for (int i = 0; i < 6; ++i)
        {
            auto* slide = new CSlideInfo;
            slide->GetImageFile().SetFilePath(("/pictures/s" + std::to_string(i)).c_str());
            show.AddSlide(slide);
        }
        CBitmapFileListControl list;
        MakeList(list);
        list.SetObject(&show);
        SelectRows(list, c.selected);
        if (c.up)
            list.MoveUp();
        else
            list.MoveDown();
        EXPECT_EQ(SlideNames(show), c.order);
        // The rows follow, and the moved slides stay selected.
        for (int row = 0; row < 6; ++row)
        {
            EXPECT_EQ(Cell(list, row, 0), c.order[row]);
            bool moved = false;
            // A slide's number is its row before the move, so the selected rows also name the
            // slides that have to be selected now. This holds for the cases where nothing moves as
            // well.
            for (int i : c.selected)
                moved = moved || ("s" + std::to_string(i)) == c.order[row];
            EXPECT_EQ(list.GetItemState(row, LVIS_SELECTED) != 0, moved) << c.order[row];
        }
        list.DestroyWindow();
    }
}

TEST_F(BatchListsTest, PicturesChosenInThePromptRemovedAndCleared)
{
    CSlideShow show;
    CBitmapFileListControl list;
    MakeList(list);

    // Without a show every file is refused, and nothing else happens.
    EXPECT_FALSE(list.AddFile(Media("picture.bmp").c_str()));
    // With no show set, these calls have to return without touching anything.
    list.Remove();
    list.Clear();
    list.MoveUp();

    list.SetObject(&show);
    SPromptAnswer chosen;
    chosen.result = IDOK;
    chosen.paths = {Media("picture.bmp"), Media("picture.jpg"), Media("picture.gif"), Media("wav-pcm16.wav")};
    chosen.filterIndex = 2;
    // The answers are queued in the order the prompts appear: first the file prompt, then the
    // message about the wave file, which is chosen along with three pictures.
    QueuePromptAnswer(EPromptKind::OpenFile, chosen);
    QueuePromptAnswer(EPromptKind::MessageBox, Ok());
    list.Add();
    ASSERT_EQ(show.GetSlideCount(), 3);
    const auto& log = GetPromptLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].filter.find("Windows Bitmap (*.bmp)|*.bmp"), std::string::npos) << log[0].filter;
    EXPECT_NE(log[0].filter.find("JPEG Interchange Format(*.jpg;*.jpeg;*.jfif)|*.jpg;*.jpeg;*.jfif"),
              std::string::npos);
    EXPECT_NE(log[0].filter.find("Graphic Interchange Format(*.gif)|*.gif"), std::string::npos);
    EXPECT_EQ(log[1].text, "The following files are not recognizable images:\n\twav-pcm16.wav\n");
    // The filter chosen is kept for the next prompt.
    CRegistry kept("Open", "Graph Type");
    EXPECT_EQ(kept.GetValue(0UL), 2UL);

    // Rows 0 and 2 are the bitmap and the GIF. Removing by row number from the top would go wrong
    // here: once row 0 is gone, the GIF has moved to row 1 and would be left behind.
    SelectRows(list, {0, 2});
    list.Remove();
    EXPECT_EQ(SlideNames(show), std::vector<std::string>{"picture.jpg"});
    EXPECT_EQ(list.GetItemCount(), 1);
    list.Clear();
    EXPECT_EQ(show.GetSlideCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
}
} // namespace
