#include "uikit/SkinFolder.h"
#include "uikit/SkinLocation.h"
#include "uikit/SkinWindowLocation.h"

#include "uikit/tests/WindowTest.h"

#include "ui/afx/Frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace windowtest;
namespace fs = std::filesystem;

namespace
{
class SkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-skin-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", (mHome + "/home").c_str(), 1);
        mFrame = new CFrameWnd;
        ASSERT_TRUE(mFrame->Create(nullptr, "Skinned", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        mFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        mFrame->DestroyWindow();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }
    // A skin folder (without its trailing '/') holding the given "skin.ini".
    std::string Skin(const std::string& name, const std::string& ini)
    {
        std::string folder = mHome + "/" + name;
        fs::create_directories(folder);
        std::ofstream(folder + "/skin.ini") << ini;
        return folder;
    }
    std::string Read(const std::string& folder)
    {
        std::ifstream in(folder + "/skin.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    HWND Child(int id, int x, int y, int cx, int cy)
    {
        return CreateWindowEx(0, "STATIC", "item", WS_CHILD | WS_VISIBLE, x, y, cx, cy, mFrame->m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    static CRect InParent(HWND window)
    {
        CRect rect;
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    std::string mHome;
    CFrameWnd* mFrame = nullptr;
};
} // namespace

TEST_F(SkinTest, ChangingTheFolderMovesEveryWindowLocationAtOnce)
{
    std::string day = Skin("day", "[Video]\nLeft=10\nTop=20\nWidth=200\nHeight=150\n"
                                  "[Aspect]\nLeft=220\nTop=20\nWidth=100\nHeight=150\n");
    std::string night = Skin("night", "[Video]\nLeft=5\nTop=6\nWidth=300\nHeight=200\n"
                                      "[Aspect]\nLeft=310\nTop=6\nWidth=80\nHeight=200\n");
    CSkinFolder folder(day.c_str()); // no trailing '/': one is added
    EXPECT_EQ(folder.GetFolder(), CString((day + "/").c_str()));
    EXPECT_EQ(folder.GetIniFile()->GetInitFile(), CString((day + "/skin.ini").c_str()));
    HWND video = Child(1, 0, 0, 50, 50);
    HWND aspect = Child(2, 60, 0, 50, 50);
    CSkinWindowLocation videoPlace("Video", CWnd::FromHandle(video));
    CSkinWindowLocation aspectPlace("Aspect", CWnd::FromHandle(aspect));
    EXPECT_EQ(videoPlace.GetWidth(), 50u); // the window's own rectangle until loaded
    CSkinFolder::LoadAll();
    EXPECT_EQ(InParent(video), CRect(10, 20, 210, 170));
    EXPECT_EQ(InParent(aspect), CRect(220, 20, 320, 170));

    folder.SetFolder((night + "/").c_str());
    EXPECT_EQ(InParent(video), CRect(5, 6, 305, 206));
    EXPECT_EQ(InParent(aspect), CRect(310, 6, 390, 206));
    Grab(mFrame->m_hWnd, "skin");
}

TEST_F(SkinTest, TheSameFolderNeitherReloadsNorBroadcasts)
{
    std::string day = Skin("day", "[Video]\nLeft=10\nTop=20\nWidth=200\nHeight=150\n");
    CSkinFolder folder((day + "/").c_str());
    HWND video = Child(1, 0, 0, 50, 50);
    CSkinWindowLocation place("Video", CWnd::FromHandle(video));
    folder.SetFolder(day.c_str()); // the same folder, spelt without its '/'
    EXPECT_EQ(InParent(video), CRect(0, 0, 50, 50));
}

TEST_F(SkinTest, LoadKeepsWhatTheFileLacksAndSaveWritesAllFourValues)
{
    std::string day = Skin("day", "[Video]\nLeft=10\n");
    CSkinFolder folder(day.c_str());
    CSkinLocation place("Video");
    place.SetTop(7);
    place.SetWidth(300);
    place.SetHeight(200);
    CSkinLocation missing("Nowhere");
    missing.SetLeft(3);
    CSkinFolder::LoadAll();
    EXPECT_EQ(place.GetLeft(), 10u);
    EXPECT_EQ(place.GetTop(), 7u);
    EXPECT_EQ(place.GetWidth(), 300u);
    EXPECT_EQ(missing.GetLeft(), 3u);

    place.SetHeight(240);
    CSkinFolder::SaveAll();
    CSkinLocation reread("Video");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetLeft(), 10u);
    EXPECT_EQ(reread.GetTop(), 7u);
    EXPECT_EQ(reread.GetWidth(), 300u);
    EXPECT_EQ(reread.GetHeight(), 240u);
    EXPECT_NE(Read(day).find("Height=240"), std::string::npos);
}

TEST_F(SkinTest, WithoutAFolderNothingIsReadOrWritten)
{
    HWND video = Child(1, 4, 5, 50, 60);
    CSkinWindowLocation early("Video", CWnd::FromHandle(video));
    CSkinFolder::SaveAll();
    CSkinFolder::LoadAll();
    EXPECT_FALSE(early.Save());
    EXPECT_FALSE(early.Load());
    EXPECT_FALSE(fs::exists(mHome + "/home"));
    EXPECT_EQ(InParent(video), CRect(4, 5, 54, 65));

    // A location whose folder went away fails without touching it; a later folder is used as it is then.
    std::string day = Skin("day", "[Video]\nLeft=10\nTop=20\nWidth=200\nHeight=150\n");
    std::string night = Skin("night", "[Video]\nLeft=5\nTop=6\nWidth=300\nHeight=200\n");
    auto* first = new CSkinFolder(day.c_str());
    CSkinWindowLocation place("Video", CWnd::FromHandle(video));
    delete first;
    EXPECT_FALSE(place.Load());
    EXPECT_FALSE(place.Save());
    CSkinFolder second(night.c_str());
    EXPECT_TRUE(place.Load());
    EXPECT_EQ(InParent(video), CRect(5, 6, 305, 206));
}
