// The file and folder path panels made from their templates and driven through their real controls: typed
// and prompted paths reaching the model, the prompters offering the file type of the job's container, the
// folder kept with its trailing separator, and the controls following the panel's size.

#include "PanelTest.h"

#include "mediapanels/DirectoryPathPanel.h"
#include "mediapanels/FilePathPanel.h"
#include "mediapanels/Resource.h"

#include "mediamodel/MediaInfo.h"
#include "mediamodel/PersistFile.h"

#include <fstream>
#include <memory>

using namespace paneltest;

namespace
{
// Holds one model file, a host frame and whichever panel the test asks for. SetUp makes only the
// host; MakeFilePanel and MakeFolderPanel bind a panel to the shared file, so a path set before
// the call is on show when the panel comes back.
class PathPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host = MakeHost(800, 200);
        ASSERT_NE(host, nullptr);
        ClearPromptResponder();
    }
    // Runs even when SetUp stopped at its assertion, so the host may be null here, and a panel is
    // null unless its Make method was called. The host goes last because the panels are its
    // children and were given a pointer to it.
    void TearDown() override
    {
        ClearPromptResponder();
        if (filePanel)
            filePanel->DestroyWindow();
        if (folderPanel)
            folderPanel->DestroyWindow();
        filePanel.reset();
        folderPanel.reset();
        if (host)
            host->DestroyWindow();
    }
    CFilePathPanel& MakeFilePanel(bool openFile, unsigned int templateId = 0)
    {
        filePanel = std::make_unique<CFilePathPanel>(0, openFile, host);
        // Zero keeps the panel's own template. Another id has to be set before CreateInWindow,
        // since the window is built from the template at that point.
        if (templateId)
            filePanel->SetId(templateId);
        filePanel->SetFile(&file);
        EXPECT_TRUE(filePanel->CreateInWindow(host));
        filePanel->ShowWindow(SW_SHOW);
        TestProcessEvents();
        return *filePanel;
    }
    CDirectoryPathPanel& MakeFolderPanel()
    {
        folderPanel = std::make_unique<CDirectoryPathPanel>(host);
        folderPanel->SetFile(&file);
        EXPECT_TRUE(folderPanel->CreateInWindow(host));
        folderPanel->ShowWindow(SW_SHOW);
        TestProcessEvents();
        return *folderPanel;
    }
    // Hides paneltest::Item inside the fixture: that one gives an HWND, this one the CWnd, so
    // tests can call window methods or cast to CButton.
    static CWnd& Item(CWnd& panel, int id)
    {
        CWnd* item = panel.GetDlgItem(id);
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    // Turns the screen rectangle into the panel's client coordinates, so rectangles taken before
    // and after the panel moves can be compared directly.
    static CRect RectIn(CWnd& panel, int id)
    {
        CRect rect;
        Item(panel, id).GetWindowRect(&rect);
        panel.ScreenToClient(&rect);
        return rect;
    }
    static SPromptAnswer Chosen(const char* path)
    {
        SPromptAnswer answer;
        answer.result = IDOK;
        answer.paths = {path};
        return answer;
    }

    // Declared first so that it is made before the other members and destroyed after them, keeping
    // the folder and OSTREL_HOME in place throughout.
    CTemporaryHome home;
    CFrameWnd* host = nullptr;
    CPersistFile file;
    std::unique_ptr<CFilePathPanel> filePanel;
    std::unique_ptr<CDirectoryPathPanel> folderPanel;
};
} // namespace

TEST_F(PathPanelTest, FilePanelShowsAndStoresThePath)
{
    file.SetFilePath("/media/clips/holiday.avi");
    CFilePathPanel& panel = MakeFilePanel(true);
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_LABEL)), "File Path:");
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), "/media/clips/holiday.avi");
    // The play and folder buttons carry their icons from the resource chain.
    for (int id : {IDC_PATH_PLAY, IDC_PATH_FOLDER})
        EXPECT_NE(static_cast<CButton&>(Item(panel, id)).GetIcon(), nullptr) << id;

    TypeAndCommit(Item(panel, IDC_PATH_FIELD), "/media/clips/party.mpg");
    EXPECT_STREQ(file.GetFilePath(), "/media/clips/party.mpg");
    // Whoever changes the path, the field follows.
    file.SetFilePath("/media/other.wmv");
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), "/media/other.wmv");

    bool ok = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(ok)), "other.wmv");
    EXPECT_TRUE(ok);
    // An empty path clears the flag, which the call before left true: the panel reports itself
    // incomplete.
    file.SetFilePath("");
    EXPECT_EQ(std::string(panel.GetDetailedText(ok)), "");
    EXPECT_FALSE(ok);

    panel.SetText("Output:");
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_LABEL)), "Output:");
}

TEST_F(PathPanelTest, EnablingShowsTheStoredPathAgain)
{
    file.SetFilePath("/media/a.avi");
    CFilePathPanel& panel = MakeFilePanel(true);
    CWnd& field = Item(panel, IDC_PATH_FIELD);
    panel.GetController().Disable();
    EXPECT_FALSE(field.IsWindowEnabled());
    EXPECT_FALSE(Item(panel, IDC_PATH_BROWSE).IsWindowEnabled());
    // No Enter follows, so the model still holds /media/a.avi. Enable fills the field from the
    // model again and the uncommitted text is lost.
    field.SetWindowText("/typed/but/not/committed");
    panel.GetController().Enable();
    EXPECT_TRUE(field.IsWindowEnabled());
    EXPECT_EQ(TextOf(field), "/media/a.avi");
}

TEST_F(PathPanelTest, BrowsingWritesTheChosenFileIntoFieldAndModel)
{
    // The open prompter takes only files that are there.
    const std::string current = home.Folder() + "/a.avi", chosen = home.Folder() + "/chosen.mov";
    // Each stream is a temporary that closes at the end of its statement, so both files are on
    // disk before the prompt is answered.
    std::ofstream(current) << "a";
    std::ofstream(chosen) << "b";
    file.SetFilePath(current.c_str());
    CFilePathPanel& panel = MakeFilePanel(true);
    // The answer has to be waiting before the click, because the prompt opens and is answered
    // inside it.
    QueuePromptAnswer(EPromptKind::OpenFile, Chosen(chosen.c_str()));
    TestClick(Item(panel, IDC_PATH_BROWSE).m_hWnd);
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].kind, EPromptKind::OpenFile);
    EXPECT_EQ(GetPromptLog()[0].initialPath, current);
    EXPECT_STREQ(file.GetFilePath(), chosen.c_str());
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), chosen);

    // Cancelled: nothing changes.
    QueuePromptAnswer(EPromptKind::OpenFile, SPromptAnswer{IDCANCEL, {}, 0});
    TestClick(Item(panel, IDC_PATH_BROWSE).m_hWnd);
    EXPECT_STREQ(file.GetFilePath(), chosen.c_str());
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), chosen);
}

TEST_F(PathPanelTest, TheSavePrompterOffersTheContainersFileType)
{
    CMediaInfo job;
    job.SetSplitterType(4);
    // Each row gives the job to bind, the pattern the filter must contain and the path chosen. A
    // job of splitter type 4 offers *.wmv; with no job the panel falls back to *.avi.
    struct SCase
    {
        CMediaInfo* info;
        const char* pattern;
        std::string chosen;
    } cases[] = {{&job, "*.wmv", home.Folder() + "/movie.wmv"},
                 {nullptr, "*.avi", home.Folder() + "/movie.avi"}};
    CFilePathPanel& panel = MakeFilePanel(false);
    for (const SCase& c : cases)
    {
        // Empties the prompt log as well, so the count below is 1 in each round and entry 0 is
        // this round's prompt.
        ClearPromptResponder();
        panel.SetMediaInfo(c.info);
        QueuePromptAnswer(EPromptKind::SaveFile, Chosen(c.chosen.c_str()));
        TestClick(Item(panel, IDC_PATH_BROWSE).m_hWnd);
        ASSERT_EQ(GetPromptLog().size(), 1u);
        EXPECT_EQ(GetPromptLog()[0].kind, EPromptKind::SaveFile);
        EXPECT_NE(GetPromptLog()[0].filter.find(c.pattern), std::string::npos) << GetPromptLog()[0].filter;
        EXPECT_STREQ(file.GetFilePath(), c.chosen.c_str());
    }
}

TEST_F(PathPanelTest, InDirectoryModeTheFilePanelPromptsForAFolder)
{
    // Made as an open-file panel: the directory flag overrides that choice of prompt. The folder
    // is stored as chosen, with no separator added, unlike in CDirectoryPathPanel.
    CFilePathPanel& panel = MakeFilePanel(true);
    panel.SetIsDirectory(true);
    QueuePromptAnswer(EPromptKind::Folder, Chosen(home.Folder().c_str()));
    TestClick(Item(panel, IDC_PATH_BROWSE).m_hWnd);
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].kind, EPromptKind::Folder);
    EXPECT_STREQ(file.GetFilePath(), home.Folder().c_str());
}

TEST_F(PathPanelTest, FolderPanelKeepsTheTrailingSeparator)
{
    CDirectoryPathPanel& panel = MakeFolderPanel();
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_LABEL)), "Directory:");
    EXPECT_NE(static_cast<CButton&>(Item(panel, IDC_PATH_EXPLORE)).GetIcon(), nullptr);
    CWnd& field = Item(panel, IDC_PATH_FIELD);
    // A missing separator is added and an existing one is not doubled. Empty text stays empty,
    // since adding a separator would turn no folder into the root, and the root itself stays a
    // single separator.
    struct SCase
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"/media/out", "/media/out/"}, {"/media/out/", "/media/out/"}, {"", ""}, {"/", "/"}};
    for (const SCase& c : cases)
    {
        TypeAndCommit(field, c.typed);
        EXPECT_STREQ(file.GetFilePath(), c.stored) << c.typed;
        EXPECT_EQ(TextOf(field), c.stored) << c.typed;
    }
    QueuePromptAnswer(EPromptKind::Folder, Chosen(home.Folder().c_str()));
    TestClick(Item(panel, IDC_PATH_BROWSE).m_hWnd);
    EXPECT_EQ(std::string(file.GetFilePath()), home.Folder() + "/");
    EXPECT_EQ(TextOf(field), home.Folder() + "/");
    bool ok = true;
    // Unlike the file panel, this one gives no summary even with a path stored, and the flag stays
    // true.
    EXPECT_EQ(std::string(panel.GetDetailedText(ok)), "");
    EXPECT_TRUE(ok);
}

TEST_F(PathPanelTest, TheFieldStretchesAndTheButtonsFollowTheRightEdge)
{
    CFilePathPanel& panel = MakeFilePanel(true);
    CRect before, field = RectIn(panel, IDC_PATH_FIELD), browse = RectIn(panel, IDC_PATH_BROWSE),
                  label = RectIn(panel, IDC_PATH_LABEL);
    panel.GetWindowRect(&before);
    panel.MoveWindow(0, 0, before.Width() + 60, before.Height());
    TestProcessEvents();
    // An unchanged left edge and a right edge 60 further on mean the field grew by the 60 added to
    // the panel, while the browse button moved by 60 at the same width.
    EXPECT_EQ(RectIn(panel, IDC_PATH_FIELD).left, field.left);
    EXPECT_EQ(RectIn(panel, IDC_PATH_FIELD).right, field.right + 60);
    EXPECT_EQ(RectIn(panel, IDC_PATH_BROWSE).left, browse.left + 60);
    EXPECT_EQ(RectIn(panel, IDC_PATH_BROWSE).Width(), browse.Width());
    EXPECT_EQ(RectIn(panel, IDC_PATH_LABEL), label);

    // Lined up with a window of the same parent: the field ends where it ends.
    CStatic marker;
    ASSERT_TRUE(marker.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 100, 500, 120), host, 999));
    panel.AlignRightWith(&marker);
    TestProcessEvents();
    // The marker's right edge, 500, is in the host's client coordinates, so the field is brought
    // into those rather than the panel's own, which RectIn would give.
    CRect fieldNow;
    Item(panel, IDC_PATH_FIELD).GetWindowRect(&fieldNow);
    host->ScreenToClient(&fieldNow);
    EXPECT_EQ(fieldNow.right, 500);
    // Ends the alignment before the marker's window is gone, so the panel is not left lined up
    // with it.
    panel.AlignRightWith(nullptr);
    marker.DestroyWindow();
}

TEST_F(PathPanelTest, TheExportPageTemplateHoldsTheSameControls)
{
    file.SetFilePath("/media/out.avi");
    CFilePathPanel& panel = MakeFilePanel(false, IDD_FILE_PATH_PAGE);
    // The label of the default template ends in a colon and this one does not, so the check also
    // tells that the other template was used.
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_LABEL)), "File Path");
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), "/media/out.avi");
    EXPECT_TRUE(Item(panel, IDC_PATH_FIELD).GetStyle() & ES_MULTILINE);
    // The buttons sit under the field's right end.
    EXPECT_GT(RectIn(panel, IDC_PATH_BROWSE).top, RectIn(panel, IDC_PATH_FIELD).top);
    file.SetFilePath("/media/renamed.wmv");
    EXPECT_EQ(TextOf(Item(panel, IDC_PATH_FIELD)), "/media/renamed.wmv");
}
