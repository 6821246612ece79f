#include "uikit/Path.h"
#include "uikit/DirectoryUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class PathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-path-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = std::string(pattern) + "/";
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mRoot, error);
    }
    void Touch(const std::string& relative) { std::ofstream(mRoot + relative) << "x"; }
    void MakeFolder(const std::string& relative) { fs::create_directories(mRoot + relative); }

    // "name" for files, "name/[...]" for folders with their entries, in listing order.
    static std::string Describe(const CDirectoryPath& folder)
    {
        std::string text;
        for (int i = 0; i < folder.GetPathCount(); ++i)
        {
            CPath* entry = folder.GetPath(i);
            std::string path = entry->GetFilePath().GetString();
            if (!text.empty())
                text += " ";
            if (entry->IsDir())
            {
                std::string name = path.substr(0, path.size() - 1);
                text += name.substr(name.rfind('/') + 1) + "/[" +
                        Describe(*static_cast<CDirectoryPath*>(entry)) + "]";
            }
            else
                text += path.substr(path.rfind('/') + 1);
        }
        return text;
    }

    std::string mRoot;
};
} // namespace

TEST_F(PathTest, PopulateByExtensionListsMatchingFoldersWithAllTheirEntries)
{
    Touch("x.dll");
    Touch("y.txt");
    MakeFolder("codecs.dll/inner");
    Touch("codecs.dll/readme.txt");
    Touch("codecs.dll/inner/deep.bin");
    MakeFolder("plain");

    CDirectoryPath folder(mRoot.c_str());
    folder.Populate("dll");
    EXPECT_EQ(Describe(folder), "codecs.dll/[inner/[deep.bin] readme.txt] x.dll");
    // Entries carry the full path; folders end in '/'.
    EXPECT_EQ(std::string(folder.GetPath(0)->GetFilePath()), mRoot + "codecs.dll/");
    EXPECT_EQ(std::string(folder.GetPath(1)->GetFilePath()), mRoot + "x.dll");
    EXPECT_EQ(folder.GetPath(2), nullptr);
    EXPECT_EQ(folder.GetPath(-1), nullptr);

    CDirectoryPath all(mRoot.c_str());
    all.Populate();
    EXPECT_EQ(Describe(all), "codecs.dll/[inner/[deep.bin] readme.txt] plain/[] x.dll y.txt");
}

TEST_F(PathTest, MissingFolderListsNothingAndALinkLoopEnds)
{
    CDirectoryPath missing((mRoot + "absent/").c_str());
    missing.Populate();
    EXPECT_EQ(missing.GetPathCount(), 0);

    MakeFolder("a");
    Touch("a/file");
    fs::create_directory_symlink(mRoot + "a", mRoot + "a/loop");
    CDirectoryPath folder(mRoot.c_str());
    folder.Populate();
    EXPECT_EQ(Describe(folder), "a/[file loop/[]]");
}

TEST_F(PathTest, CopiesOwnTheirEntries)
{
    MakeFolder("sub");
    Touch("sub/f");
    auto* original = new CDirectoryPath(mRoot.c_str());
    original->Populate();
    CDirectoryPath copy(*original);
    CDirectoryPath assigned;
    assigned = *original;
    delete original;
    EXPECT_EQ(Describe(copy), "sub/[f]");
    EXPECT_EQ(Describe(assigned), "sub/[f]");
    EXPECT_TRUE(copy.IsDir());
}

TEST_F(PathTest, IsDirFollowsTheFileSystem)
{
    Touch("file");
    MakeFolder("folder");
    EXPECT_TRUE(CPath::IsDir((mRoot + "folder").c_str()));
    EXPECT_FALSE(CPath::IsDir((mRoot + "file").c_str()));
    EXPECT_FALSE(CPath::IsDir((mRoot + "missing").c_str()));
    CFilePath file((mRoot + "file").c_str());
    EXPECT_FALSE(file.IsDir());
}

TEST_F(PathTest, EstablishPathMakesTheMissingFolders)
{
    MakeFolder("existing");
    std::string file = mRoot + "existing/one/two/out.avi";
    EXPECT_TRUE(UDirectoryUtils::EstablishPath(file.c_str()));
    EXPECT_TRUE(fs::is_directory(mRoot + "existing/one/two"));
    EXPECT_FALSE(fs::exists(file));
    // Again: nothing to make.
    EXPECT_TRUE(UDirectoryUtils::EstablishPath(file.c_str()));
    // No folder part at all.
    EXPECT_FALSE(UDirectoryUtils::EstablishPath("out.avi"));
    // A parent that is a file cannot hold a folder.
    Touch("blocker");
    EXPECT_FALSE(UDirectoryUtils::EstablishPath((mRoot + "blocker/sub/out.avi").c_str()));
}

TEST_F(PathTest, FolderCreationAndExistence)
{
    Touch("file");
    EXPECT_TRUE(UDirectoryUtils::Exist(mRoot.c_str()));
    EXPECT_FALSE(UDirectoryUtils::Exist((mRoot + "file").c_str()));
    EXPECT_FALSE(UDirectoryUtils::Exist((mRoot + "missing").c_str()));
    EXPECT_FALSE(UDirectoryUtils::Exist(""));

    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryA((mRoot + "made/").c_str()));
    EXPECT_TRUE(fs::is_directory(mRoot + "made"));
    EXPECT_FALSE(UDirectoryUtils::CreateDirectoryA((mRoot + "no/such/parent").c_str()));
    // A folder named with its trailing '/' is made with its parents too.
    EXPECT_TRUE(UDirectoryUtils::CreateDirectoryIfNotExist((mRoot + "p/q/r/").c_str()));
    EXPECT_TRUE(fs::is_directory(mRoot + "p/q/r"));
    EXPECT_FALSE(UDirectoryUtils::CreateDirectoryIfNotExist("relative-without-parent"));
}

TEST(DirectoryUtils, AppDirectoryIsTheProgramsFolderWithATrailingSlash)
{
    std::string folder = UDirectoryUtils::GetAppDirectory().GetString();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(fs::canonical(folder), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(std::string(UDirectoryUtils::GetAppSubDirectory("skins")), folder + "skins/");
}
