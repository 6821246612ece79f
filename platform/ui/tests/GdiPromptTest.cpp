// The file and folder prompts driven through the test hook: Windows' result forms, filter index in and
// out, default extensions, refused names and the folder browser's callback.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/CommDlg.h"
#include "ui/ShellApi.h"
#include "ui/TestHook.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const char kFilters[] = "Audio Visual Interleave (*.avi)\0*.avi\0MPEG Video\0*.mpg;*.mpeg\0All Files\0*.*\0";

class GdiPrompt : public ::testing::Test
{
protected:
    fs::path folder;
    char buffer[1024] = {};
    OPENFILENAME ofn{};

    void SetUp() override
    {
        ClearPromptResponder();
        folder =
            fs::temp_directory_path() / ("gdi-prompt-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        ofn.lStructSize = sizeof(ofn);
        ofn.lpstrFilter = kFilters;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = sizeof(buffer);
        ofn.nFilterIndex = 1;
        ofn.lpstrInitialDir = InitialDir();
    }
    void TearDown() override
    {
        EXPECT_EQ(ClearPromptResponder(), 0u) << "answers left unused";
        fs::remove_all(folder);
    }
    const char* InitialDir()
    {
        mInitial = folder.string();
        return mInitial.c_str();
    }
    std::string Make(const char* name)
    {
        std::string path = (folder / name).string();
        std::ofstream(path) << "x";
        return path;
    }
    static void Answer(EPromptKind kind, std::vector<std::string> paths, int filterIndex = 0,
                       int result = IDOK)
    {
        SPromptAnswer answer;
        answer.result = result;
        answer.paths = std::move(paths);
        answer.filterIndex = filterIndex;
        QueuePromptAnswer(kind, answer);
    }
    // The NUL-separated strings of the result buffer, up to the double NUL.
    std::vector<std::string> Parts() const
    {
        std::vector<std::string> parts;
        for (const char* p = buffer; *p; p += std::strlen(p) + 1)
            parts.emplace_back(p);
        return parts;
    }

private:
    std::string mInitial;
};

TEST_F(GdiPrompt, MultipleChoiceGivesFolderThenNamesAndTheFilterChosen)
{
    std::string a = Make("a.avi"), b = Make("b.avi"), c = Make("c.mpg");
    ofn.nFilterIndex = 3;
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    ofn.lpstrTitle = "Open File";
    Answer(EPromptKind::OpenFile, {a, b, c}, 1);
    ASSERT_TRUE(GetOpenFileName(&ofn));

    EXPECT_EQ(Parts(), (std::vector<std::string>{folder.string(), "a.avi", "b.avi", "c.mpg"}));
    EXPECT_EQ(ofn.nFileOffset, folder.string().size() + 1);
    EXPECT_EQ(ofn.nFilterIndex, 1u);

    const SPromptRequest& asked = GetPromptLog().back();
    EXPECT_EQ(asked.kind, EPromptKind::OpenFile);
    EXPECT_EQ(asked.caption, "Open File");
    EXPECT_EQ(asked.filterIndex, 3);
    EXPECT_EQ(asked.filter, "Audio Visual Interleave (*.avi)|*.avi|MPEG Video|*.mpg;*.mpeg|All Files|*.*");
    EXPECT_NE(asked.style & OFN_ALLOWMULTISELECT, 0u);
}

TEST_F(GdiPrompt, SingleChoiceGivesThePathWithOffsets)
{
    std::string a = Make("clip.avi");
    char title[64] = {};
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof(title);
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER; // one file even with multi-select
    ofn.nFilterIndex = 7;                                                // out of range: the first filter
    Answer(EPromptKind::OpenFile, {"clip.avi"});                         // relative to the initial folder
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(Parts(), (std::vector<std::string>{a}));
    EXPECT_STREQ(buffer + ofn.nFileOffset, "clip.avi");
    EXPECT_STREQ(buffer + ofn.nFileExtension, "avi");
    EXPECT_STREQ(title, "clip.avi");
    EXPECT_EQ(GetPromptLog().back().filterIndex, 1);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(GdiPrompt, NameWithoutExtensionGetsTheSelectedFiltersOrTheDefault)
{
    struct
    {
        int filter;
        const char* typed;
        const char* stored;
    } cases[] = {
        {1, "out", "out.avi"},
        {2, "out", "out.mpg"},
        {3, "out", "out.avi"},
        {2, "out.wmv", "out.wmv"},
    };
    for (const auto& c : cases)
    {
        std::memset(buffer, 0, sizeof(buffer));
        ofn.lpstrDefExt = "avi";
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        Answer(EPromptKind::SaveFile, {c.typed}, c.filter);
        ASSERT_TRUE(GetSaveFileName(&ofn)) << c.typed;
        EXPECT_EQ(std::string(buffer), (folder / c.stored).string()) << "filter " << c.filter;
        EXPECT_EQ((ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, std::string(c.stored) != "out.avi");
    }
}

TEST_F(GdiPrompt, CancelAndErrorsLeaveTheBufferAndSayWhy)
{
    std::strcpy(buffer, "keep.avi");
    Answer(EPromptKind::OpenFile, {}, 0, IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(buffer, "keep.avi");
    EXPECT_EQ(GetPromptLog().back().initialPath, (folder / "keep.avi").string());

    // Too small a buffer: the size needed, in characters, in its first two bytes.
    std::string a = Make("a-rather-long-name.avi");
    char small[8] = {};
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof(small);
    Answer(EPromptKind::OpenFile, {a});
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    std::memcpy(&needed, small, sizeof(needed));
    EXPECT_EQ(needed, a.size() + 2);

    OPENFILENAME wrong{};
    wrong.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&wrong));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

TEST_F(GdiPrompt, RefusedNamesBringThePromptBack)
{
    // A file that must exist but does not, then one that does.
    std::string there = Make("there.avi");
    ofn.Flags = OFN_FILEMUSTEXIST;
    Answer(EPromptKind::OpenFile, {(folder / "missing.avi").string()});
    Answer(EPromptKind::OpenFile, {there});
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(buffer, there.c_str());

    // An existing file to save over: "No" asks again, "Yes" takes it.
    std::memset(buffer, 0, sizeof(buffer));
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    Answer(EPromptKind::SaveFile, {there});
    Answer(EPromptKind::MessageBox, {}, 0, IDNO);
    Answer(EPromptKind::SaveFile, {there});
    Answer(EPromptKind::MessageBox, {}, 0, IDYES);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(buffer, there.c_str());
    std::vector<EPromptKind> kinds;
    for (const SPromptRequest& r : GetPromptLog())
        kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<EPromptKind>{EPromptKind::OpenFile, EPromptKind::OpenFile,
                                               EPromptKind::SaveFile, EPromptKind::MessageBox,
                                               EPromptKind::SaveFile, EPromptKind::MessageBox}));
    EXPECT_NE(GetPromptLog()[3].text.find("there.avi already exists."), std::string::npos);

    // A folder that does not exist never comes back as chosen.
    SetPromptResponder(
        [&](const SPromptRequest&, SPromptAnswer& answer)
        {
            answer.result = IDOK;
            answer.paths = {(folder / "nowhere" / "x.avi").string()};
            return true;
        });
    EXPECT_FALSE(GetSaveFileName(&ofn));
}

// Without a responder the real dialog shows; a timer plays the user on it.
TEST_F(GdiPrompt, RealDialogOffersTheFiltersAndReportsTheChoice)
{
    InitUiApplication();
    std::string clip = Make("clip.mpeg");
    ofn.nFilterIndex = 1;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    QStringList offered;
    QString initialFilter;
    int tries = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                         if (!dialog)
                         {
                             if (++tries > 500) // never hang the run
                                 timer.stop();
                             return;
                         }
                         timer.stop();
                         offered = dialog->nameFilters();
                         initialFilter = dialog->selectedNameFilter();
                         dialog->selectNameFilter(offered.value(1));
                         dialog->selectFile(QString::fromStdString(clip));
                         QMetaObject::invokeMethod(dialog, "accept");
                     });
    timer.start(10);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(buffer, clip.c_str());
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[1], QStringLiteral("MPEG Video (*.mpg *.mpeg)"));
    EXPECT_EQ(initialFilter, offered[0]);
}

int CALLBACK SelectDefault(HWND hwnd, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
        SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

TEST_F(GdiPrompt, FolderBrowserSelectsTheDefaultAndReturnsTheChosenFolder)
{
    fs::create_directories(folder / "Sub Folder");
    std::string start = folder.string();
    char name[MAX_PATH] = {};
    BROWSEINFO info{};
    info.lpszTitle = "Choose the output folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_VALIDATE | BIF_NEWDIALOGSTYLE |
                   BIF_NONEWFOLDERBUTTON;
    info.lpfn = SelectDefault;
    info.lParam = (LPARAM)start.c_str();
    info.pszDisplayName = name;

    Answer(EPromptKind::Folder, {}); // OK on what the browser opened with
    PIDLIST_ABSOLUTE item = SHBrowseForFolder(&info);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(GetPromptLog().back().initialPath, start);
    EXPECT_EQ(GetPromptLog().back().text, "Choose the output folder");
    char path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDList(item, path));
    EXPECT_EQ(std::string(path), start);
    ILFree(item);

    Answer(EPromptKind::Folder, {(folder / "Sub Folder/").string()});
    item = SHBrowseForFolder(&info);
    ASSERT_TRUE(SHGetPathFromIDList(item, path));
    EXPECT_EQ(std::string(path), (folder / "Sub Folder").string());
    EXPECT_STREQ(name, "Sub Folder");
    ILFree(item);

    Answer(EPromptKind::Folder, {}, 0, IDCANCEL);
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
    Answer(EPromptKind::Folder, {(folder / "none").string()}); // not a folder: the callback lets it end
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
}

TEST_F(GdiPrompt, PathsLongerThanTheFixedBufferAreRefusedNotOverrun)
{
    fs::path deep = folder;
    while (deep.string().size() <= MAX_PATH)
        deep /= "a-folder-name-of-some-length";
    fs::create_directories(deep);
    BROWSEINFO info{};
    Answer(EPromptKind::Folder, {deep.string()});
    PIDLIST_ABSOLUTE item = SHBrowseForFolder(&info);
    ASSERT_NE(item, nullptr);
    char fixed[MAX_PATH + 16];
    std::memset(fixed, 'z', sizeof(fixed));
    EXPECT_FALSE(SHGetPathFromIDList(item, fixed));
    EXPECT_EQ(fixed[MAX_PATH], 'z');
    std::vector<char> large(deep.string().size() + 1);
    EXPECT_TRUE(SHGetPathFromIDListEx(item, large.data(), (DWORD)large.size(), 0));
    EXPECT_EQ(std::string(large.data()), deep.string());
    ILFree(item);
}

} // namespace
