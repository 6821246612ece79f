#include "uikit/FilePrompter.h"
#include "uikit/DirectoryPrompter.h"
#include "uikit/FilePrompterTypes.h"
#include "uikit/Registry.h"

#include "ui/CommDlg.h"
#include "ui/ShellApi.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FilePrompterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-prompter-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        fs::create_directories(mHome + "/media");
        ClearPromptResponder();
    }
    void TearDown() override
    {
        ClearPromptResponder();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }
    std::string Media(const std::string& name)
    {
        std::string path = mHome + "/media/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    // Answers the next file prompt and keeps what it asked.
    void Answer(EPromptKind kind, std::vector<std::string> paths, int filterIndex, int result = IDOK)
    {
        SetPromptResponder(
            [=, this](const SPromptRequest& request, SPromptAnswer& answer)
            {
                if (request.kind != kind)
                    return false;
                mRequests.push_back(request);
                answer.result = result;
                answer.paths = paths;
                answer.filterIndex = filterIndex;
                return true;
            });
    }

    std::string mHome;
    std::vector<SPromptRequest> mRequests;
};
} // namespace

TEST_F(FilePrompterTest, OpenStartsOnTheStoredFilterAndRemembersTheChosenOne)
{
    CRegistry value("Open", "File Type");
    value.SetValue(3);
    CFilePrompter prompter(&value);
    prompter.AddFilter("avi", "AVI");
    prompter.AddFilter("*.mov;*.qt", "QuickTime");
    prompter.AddFilter("*.wav", "Sound");
    std::string clip = Media("clip.avi");
    Answer(EPromptKind::OpenFile, {clip}, 1);

    ASSERT_TRUE(prompter.PromptOpen(false));
    ASSERT_EQ(mRequests.size(), 1u);
    const SPromptRequest& request = mRequests[0];
    EXPECT_EQ(request.caption, "Open File");
    EXPECT_EQ(request.filterIndex, 3);
    // "avi" became "*.avi"; "All Files" comes last.
    EXPECT_EQ(request.filter, "AVI|*.avi|QuickTime|*.mov;*.qt|Sound|*.wav|All Files|*.*");
    EXPECT_EQ(request.style, static_cast<UINT>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST));
    EXPECT_EQ(request.defaultExtension, "avi");

    EXPECT_EQ(value.GetValue(0), 1u);
    ASSERT_EQ(prompter.GetSelectedCount(), 1);
    CString extension;
    EXPECT_EQ(std::string(prompter.GetFile(0, extension)), clip);
    EXPECT_EQ(std::string(extension), "avi");
    EXPECT_TRUE(prompter.GetFile(1, extension).IsEmpty());
    EXPECT_TRUE(extension.IsEmpty());
}

TEST_F(FilePrompterTest, MultipleOpenKeepsTheDialogsOrderAndChoicesAccumulate)
{
    CFilePrompter prompter;
    prompter.AddFilter("*.avi", "AVI");
    std::vector<std::string> files = {Media("b.avi"), Media("a.mpg"), Media("c.wmv")};
    Answer(EPromptKind::OpenFile, files, 0);
    ASSERT_TRUE(prompter.PromptOpen(true));
    EXPECT_TRUE(mRequests[0].style & OFN_ALLOWMULTISELECT);
    // Without a registry value the prompt starts on the first filter.
    EXPECT_EQ(mRequests[0].filterIndex, 1);
    ASSERT_EQ(prompter.GetSelectedCount(), 3);
    const char* extensions[] = {"avi", "mpg", "wmv"};
    for (int i = 0; i < 3; ++i)
    {
        CString extension;
        EXPECT_EQ(std::string(prompter.GetFile(i, extension)), files[i]);
        EXPECT_EQ(std::string(extension), extensions[i]);
    }

    // A second prompt adds to the choices; a cancelled one changes nothing.
    std::string more = Media("d.avi");
    Answer(EPromptKind::OpenFile, {more}, 0);
    ASSERT_TRUE(prompter.PromptOpen(false));
    EXPECT_EQ(prompter.GetSelectedCount(), 4);
    Answer(EPromptKind::OpenFile, {}, 0, IDCANCEL);
    EXPECT_FALSE(prompter.PromptOpen(false));
    EXPECT_EQ(prompter.GetSelectedCount(), 4);
}

TEST_F(FilePrompterTest, SaveOffersNoAllFilesAndStoresTheFilter)
{
    CRegistry value("Save", "File Type");
    CFilePrompter prompter(&value);
    prompter.AddFilter("*.avi", "AVI");
    prompter.AddFilter("*.wmv", "WMV");
    prompter.SetDefault("movie.avi");
    // A name typed without an extension takes the one of the filter chosen.
    Answer(EPromptKind::SaveFile, {mHome + "/media/out"}, 2);
    ASSERT_TRUE(prompter.PromptSaveAs());
    const std::string target = mHome + "/media/out.wmv";
    const SPromptRequest& request = mRequests[0];
    EXPECT_EQ(request.caption, "Save File");
    EXPECT_EQ(request.filter, "AVI|*.avi|WMV|*.wmv");
    EXPECT_EQ(request.style, static_cast<UINT>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
    EXPECT_EQ(fs::path(request.initialPath).filename(), "movie.avi");
    EXPECT_EQ(value.GetValue(0), 2u);
    CString extension;
    EXPECT_EQ(std::string(prompter.GetFile(0, extension)), target);
    EXPECT_EQ(std::string(extension), "wmv");
}

TEST_F(FilePrompterTest, StandardFilterLists)
{
    struct Case
    {
        bool open;
        LONG flags;
        LONG type;
        LONG container;
        const char* filter;
    } cases[] = {
        {true, 1, 1, 0,
         "Audio Visual Interleave (*.avi)|*.avi|Intel Video Technology (*.ivf)|*.ivf|"
         "MPEG Video (*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe;*.mpe)|*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe|"
         "Windows Media Video (*.wmv;*.asf)|*.wmv;*.asf|QuickTime (*.mov;*.qt)|*.mov;*.qt|"
         "VCD Media File (*.dat)|*.dat|All Files|*.*"},
        {true, 2, 2, 0,
         "Audio for Windows (*.wav)|*.wav|MacOS AIFF (*.aif;*.aifc;*.aiff)|*.aif;*.aifc;*.aiff|"
         "MPEG Audio|*.mpa|MPEG Layer-3 Audio(*.mp3)|*.mp3|Windows Media Audio (*.wma)|*.wma|"
         "Sun Microsystems and NeXT Audio (*.au;*.snd)|*.au;*.snd|OGG Vorbis (*.ogg)|*.ogg|All Files|*.*"},
        {true, 1, 2, 0,
         "Audio Visual Interleave (*.avi)|*.avi|Intel Video Technology (*.ivf)|*.ivf|"
         "MPEG Video (*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe;*.mpe)|*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe|"
         "Windows Media Video (*.wmv;*.asf)|*.wmv;*.asf|QuickTime (*.mov;*.qt)|*.mov;*.qt|"
         "VCD Media File (*.dat)|*.dat|DVD Media File (*.vob)|*.vob|All Files|*.*"},
        {true, 3, 7, 0, "All Files|*.*"},
        {false, 0, 1, 1, "Audio Visual Interleave (*.avi)|*.avi"},
        {false, 0, 1, 2, "MPEG Video (*.mpg)|*.mpg"},
        {false, 0, 1, 4, "Windows Media Video (*.wmv)|*.wmv"},
        {false, 0, 1, 5, ""},
        {false, 0, 2, 1, "Audio Visual Interleave (*.avi)|*.avi"},
        {false, 0, 2, 2, "MPEG Layer-3 Audio(*.mp3)|*.mp3"},
        {false, 0, 2, 4, "Windows Media Video (*.wmv)|*.wmv"},
        {false, 0, 2, 5, "Audio for Windows (*.wav)|*.wav"},
        {false, 0, 2, 1000, "OGG Vorbis (*.ogg)|*.ogg"},
        {false, 0, 3, 1, ""},
    };
    for (const Case& c : cases)
    {
        CFilePrompter prompter;
        if (c.open)
            UFilePrompterTypes::FillOpenPrompter(&prompter, c.flags, c.type);
        else
            UFilePrompterTypes::FillSavePrompter(&prompter, c.type, static_cast<ESplitterType>(c.container));
        mRequests.clear();
        Answer(c.open ? EPromptKind::OpenFile : EPromptKind::SaveFile, {}, 0, IDCANCEL);
        EXPECT_FALSE(c.open ? prompter.PromptOpen(false) : prompter.PromptSaveAs());
        ASSERT_EQ(mRequests.size(), 1u);
        EXPECT_EQ(mRequests[0].filter, c.filter) << c.type << " " << c.flags << " " << c.container;
    }
    UFilePrompterTypes::FillOpenPrompter(nullptr, 1, 1);
    UFilePrompterTypes::FillSavePrompter(nullptr, 1, static_cast<ESplitterType>(1));
}

TEST_F(FilePrompterTest, FolderPromptReturnsTheChosenFolder)
{
    std::string folder = mHome + "/media";
    std::vector<SPromptRequest> requests;
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Folder)
                return false;
            requests.push_back(request);
            answer.result = requests.size() == 1 ? IDOK : IDCANCEL;
            answer.paths = {folder};
            return true;
        });
    CDirectoryPrompter prompter;
    prompter.SetDefaultPath(mHome.c_str());
    ASSERT_TRUE(prompter.PromptOpen());
    EXPECT_EQ(std::string(prompter.GetPath()), folder);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Browse...");
    EXPECT_EQ(requests[0].initialPath, mHome);
    EXPECT_TRUE(requests[0].style & BIF_NONEWFOLDERBUTTON);

    prompter.SetTitle("Pick the output folder");
    EXPECT_FALSE(prompter.PromptSaveAs());
    EXPECT_EQ(std::string(prompter.GetPath()), folder);
    EXPECT_EQ(requests[1].text, "Pick the output folder");
    EXPECT_FALSE(requests[1].style & BIF_NONEWFOLDERBUTTON);
}
