#include "winkit/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileUtils, NamePartsSplitAtTheLastSlashAndDot)
{
    struct SCase
    {
        const char* path;
        const char* extension;
        const char* name;
        const char* folder;
    };
    const SCase cases[] = {
        {"/dir.old/file", "", "file", "/dir.old"},
        {"a.b.avi", "avi", "a.b.avi", "a.b.avi"},
        {"name", "", "name", "name"},
        {"/v/clip.avi", "avi", "clip.avi", "/v"},
        {"/v/clip.", "", "clip.", "/v"},
        {"/v/", "", "", "/v"},
        {"/clip.avi", "avi", "clip.avi", ""},
        {"/vidéo/été.mpeg", "mpeg", "été.mpeg", "/vidéo"},
        {"", "", "", ""},
    };
    for (const SCase& c : cases)
    {
        EXPECT_STREQ(UFileUtils::GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_STREQ(UFileUtils::GetFileNameOnly(c.path), c.name) << c.path;
        EXPECT_STREQ(UFileUtils::GetPathOnly(c.path), c.folder) << c.path;
    }
    EXPECT_STREQ(UFileUtils::GetFileExtension(nullptr), "");
    EXPECT_STREQ(UFileUtils::GetFileNameOnly(nullptr), "");
    EXPECT_STREQ(UFileUtils::GetPathOnly(nullptr), "");
}

TEST(FileUtils, ReplaceExtensionPutsTheDotWhereNeeded)
{
    struct SCase
    {
        const char* path;
        const char* extension;
        const char* result;
    };
    const SCase cases[] = {
        {"/v/clip.mpg", "avi", "/v/clip.avi"},
        {"/v/clip.mpg", ".avi", "/v/clip.avi"},
        {"/v/clip.mpg", "", "/v/clip"},
        {"/v/clip.mpg", nullptr, "/v/clip"},
        {"/v/clip", "wmv", "/v/clip.wmv"},
        {"/dir.old/file", "avi", "/dir.old/file.avi"},
        {"clip.tar.gz", "avi", "clip.tar.avi"},
        {"", "avi", ""},
        {nullptr, "avi", ""},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(UFileUtils::ReplaceExtension(c.path, c.extension), c.result)
            << (c.path ? c.path : "null");
}

TEST(FileUtils, LongPathsAreNeverCutIntoAnotherName)
{
    const std::string folder = "/" + std::string(400, 'f') + "/" + std::string(200, 'g');
    EXPECT_EQ(std::string(UFileUtils::ReplaceExtension((folder + "/clip.mpg").c_str(), "avi")),
              folder + "/clip.avi");
    EXPECT_EQ(std::string(UFileUtils::GetPathOnly((folder + "/clip.mpg").c_str())), folder);
    // Beyond what the string ring can hold, the answer is no path rather than a shorter one.
    const std::string huge = "/" + std::string(1100, 'h') + "/clip.mpg";
    EXPECT_STREQ(UFileUtils::ReplaceExtension(huge.c_str(), "avi"), "");
    EXPECT_STREQ(UFileUtils::GetPathOnly(huge.c_str()), "");
    EXPECT_STREQ(UFileUtils::GetFileNameOnly(huge.c_str()), "clip.mpg");
}

TEST(FileUtils, FileExistCountsOnlyMissingFilesAndFoldersAsAbsent)
{
    char pattern[] = "/tmp/winkitfiles.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/clip.avi";
    std::ofstream(file) << "x";

    EXPECT_FALSE(UFileUtils::FileExist(nullptr));
    EXPECT_FALSE(UFileUtils::FileExist(""));
    EXPECT_FALSE(UFileUtils::FileExist((folder + "/missing.avi").c_str()));
    EXPECT_FALSE(UFileUtils::FileExist((folder + "/missing/clip.avi").c_str()));
    EXPECT_FALSE(UFileUtils::FileExist((folder + "/CLIP.avi").c_str()));
    EXPECT_FALSE(UFileUtils::FileExist((file + "/inside.avi").c_str())); // a file is no folder
    EXPECT_TRUE(UFileUtils::FileExist(file.c_str()));
    EXPECT_TRUE(UFileUtils::FileExist(folder.c_str()));

    // Behind a folder we may not search, the file cannot be probed: it counts as existing.
    const std::string locked = folder + "/locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked + "/inside.avi") << "x";
    chmod(locked.c_str(), 0);
    if (geteuid() != 0) // the superuser searches every folder
    {
        EXPECT_TRUE(UFileUtils::FileExist((locked + "/inside.avi").c_str()));
    }
    chmod(locked.c_str(), 0755);

    UFileUtils::DeleteFileA(file.c_str());
    EXPECT_FALSE(UFileUtils::FileExist(file.c_str()));
    UFileUtils::DeleteFileA(file.c_str()); // a missing file is no error
    UFileUtils::DeleteFileA(nullptr);
    std::filesystem::remove_all(folder);
}
