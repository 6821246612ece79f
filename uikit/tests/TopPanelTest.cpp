#include "uikit/TopPanel.h"
#include "uikit/PersistUtils.h"

#include "uikit/tests/WindowTest.h"

#include "corekit/Listener.h"
#include "corekit/PersistObject.h"
#include "corekit/PersistStorage.h"
#include "ui/afx/App.h"
#include "ui/afx/Frame.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace windowtest;
namespace fs = std::filesystem;

namespace
{
enum
{
    kDocumentPanel = 7701,
};

const SDialogControl kDocumentControls[] = {
    {"STATIC", IDC_STATIC, "Document", 4, 4, 60, 8, SS_LEFT | WS_VISIBLE, 0},
};
const SDialogTemplate kDocumentTemplate = {kDocumentPanel,
                                           nullptr,
                                           DS_CONTROL | DS_SETFONT | WS_CHILD,
                                           0,
                                           0,
                                           0,
                                           120,
                                           30,
                                           nullptr,
                                           nullptr,
                                           "",
                                           8,
                                           "MS Sans Serif",
                                           kDocumentControls,
                                           1};
const SResourceTable kTable = {
    "uikittoppaneltests", &kDocumentTemplate, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// The edited document: one number and one name.
class CNote : public CPersistObject
{
public:
    LONG mValue = 0;
    CString mName;

    void Clean() override
    {
        mValue = 0;
        mName.Empty();
    }
    void SaveSelf(CPersistStorage& storage) const override
    {
        storage.Save(mValue);
        storage.Save(static_cast<const char*>(mName));
    }
    void LoadSelf(CPersistStorage& storage) override
    {
        storage.Load(mValue);
        UPersistUtils::Load(storage, mName);
    }
};

class CNotePanel : public CTopPanel
{
public:
    CNotePanel() : CTopPanel(kDocumentPanel, nullptr) {}
    CPersistObject* GetObjectA() override { return &mNote; }
    void Refresh() override { ++mRefreshes; }
    CNote mNote;
    int mRefreshes = 0;
};

class CPathChanges : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageTopPanelPathChanged)
        {
            ++count;
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
    int count = 0;
};

class TopPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-top-panel-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", (mHome + "/home").c_str(), 1);
        ClearPromptResponder();
        mFrame = new CFrameWnd;
        ASSERT_TRUE(mFrame->Create(nullptr, "Document", WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(mPanel.CreateInWindow(mFrame));
        mPanel.AddListener(&mChanges);
    }
    void TearDown() override
    {
        ClearPromptResponder();
        mPanel.DestroyWindow();
        mFrame->DestroyWindow();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }
    // The next file prompt chooses the path (or is cancelled with an empty one).
    void Choose(EPromptKind kind, const std::string& path)
    {
        SPromptAnswer answer;
        answer.result = path.empty() ? IDCANCEL : IDOK;
        if (!path.empty())
            answer.paths = {path};
        QueuePromptAnswer(kind, answer);
    }
    // The next message box is read and closed.
    static void Acknowledge()
    {
        SPromptAnswer answer;
        answer.result = IDOK;
        QueuePromptAnswer(EPromptKind::MessageBox, answer);
    }
    void Command(UINT id) { mPanel.SendMessage(WM_COMMAND, id); }
    std::string Note(LONG value, const char* name)
    {
        CNote note;
        note.mValue = value;
        note.mName = name;
        std::string path = mHome + "/" + name + ".tst";
        EXPECT_TRUE(UPersistUtils::Save(path.c_str(), note));
        return path;
    }
    size_t MessageBoxes()
    {
        size_t count = 0;
        for (const SPromptRequest& request : GetPromptLog())
            count += request.kind == EPromptKind::MessageBox;
        return count;
    }

    std::string mHome;
    CFrameWnd* mFrame = nullptr;
    CNotePanel mPanel;
    CPathChanges mChanges;
};
} // namespace

TEST_F(TopPanelTest, OpenSaveAndNewKeepTheDocumentWithItsPath)
{
    std::string first = Note(5, "first");
    Choose(EPromptKind::OpenFile, first);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].filter.find("Test (*.tst)|*.tst"), 0u);
    EXPECT_EQ(mPanel.GetFilePath(), first.c_str());
    EXPECT_EQ(mPanel.mNote.mValue, 5);
    EXPECT_EQ(mPanel.mRefreshes, 1);
    EXPECT_EQ(mChanges.count, 1);

    // Save writes back to the path, without a change of path.
    mPanel.mNote.mValue = 6;
    Command(ID_FILE_SAVE);
    CNote reread;
    ASSERT_TRUE(UPersistUtils::Load(first.c_str(), reread));
    EXPECT_EQ(reread.mValue, 6);
    EXPECT_EQ(mChanges.count, 1);

    // Save As moves the document to the new path.
    std::string copy = mHome + "/copy.tst";
    Choose(EPromptKind::SaveFile, copy);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(mPanel.GetFilePath(), copy.c_str());
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(mChanges.count, 2);

    Command(ID_FILE_NEW);
    EXPECT_EQ(mPanel.GetFilePath(), "");
    EXPECT_EQ(mPanel.mNote.mValue, 0);
    EXPECT_EQ(mChanges.count, 3);
    // Save without a path asks where.
    std::string fresh = mHome + "/fresh.tst";
    Choose(EPromptKind::SaveFile, fresh);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(mPanel.GetFilePath(), fresh.c_str());
    EXPECT_EQ(MessageBoxes(), 0u);
}

TEST_F(TopPanelTest, AFailedOpenKeepsThePathSoSaveCannotOverwriteTheFileAsked)
{
    std::string first = Note(5, "first");
    ASSERT_TRUE(mPanel.LoadData(first.c_str()));
    // A file that holds no whole document, chosen in the prompt, and one gone by the time it is read.
    std::string missing = mHome + "/missing.tst";
    std::string broken = mHome + "/broken.tst";
    std::ofstream(broken) << "xy";
    Choose(EPromptKind::OpenFile, broken);
    Acknowledge();
    Command(ID_FILE_OPEN);
    EXPECT_EQ(mPanel.GetFilePath(), first.c_str());
    EXPECT_EQ(mPanel.mNote.mValue, 5);
    Acknowledge();
    EXPECT_FALSE(mPanel.LoadData(missing.c_str()));
    EXPECT_EQ(mPanel.GetFilePath(), first.c_str());
    EXPECT_EQ(MessageBoxes(), 2u);
    EXPECT_NE(GetPromptLog().back().text.find("missing.tst could not be opened."), std::string::npos);
    EXPECT_EQ(mChanges.count, 1);
    // Saving now writes the document it came from, and leaves the file the user asked for alone.
    mPanel.mNote.mValue = 7;
    Command(ID_FILE_SAVE);
    CNote reread;
    ASSERT_TRUE(UPersistUtils::Load(first.c_str(), reread));
    EXPECT_EQ(reread.mValue, 7);
    EXPECT_FALSE(fs::exists(missing));
    std::ifstream in(broken);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "xy");
}

TEST_F(TopPanelTest, AFailedSaveIsToldAndSaveAsKeepsTheOldPath)
{
    std::string first = Note(5, "first");
    ASSERT_TRUE(mPanel.LoadData(first.c_str()));
    std::string unwritable = "/proc/uikit-top-panel-copy.tst"; // a folder no file can be made in
    Choose(EPromptKind::SaveFile, unwritable);
    Acknowledge();
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(mPanel.GetFilePath(), first.c_str());
    EXPECT_EQ(MessageBoxes(), 1u);
    EXPECT_NE(GetPromptLog().back().text.find("could not be saved"), std::string::npos);
    EXPECT_EQ(mChanges.count, 1);

    // Save to a path that has become unwritable is told too.
    fs::remove(first);
    fs::create_directory(first); // a folder where the file was
    Acknowledge();
    Command(ID_FILE_SAVE);
    EXPECT_EQ(MessageBoxes(), 2u);

    // A cancelled prompt changes nothing.
    Choose(EPromptKind::SaveFile, "");
    Command(ID_FILE_SAVE_AS);
    Choose(EPromptKind::OpenFile, "");
    Command(ID_FILE_OPEN);
    EXPECT_EQ(mPanel.GetFilePath(), first.c_str());
    EXPECT_EQ(MessageBoxes(), 2u);
}
