#include "win32/Module.h"
#include "winkit/DateTime.h"
#include "winkit/Library.h"
#include "winkit/Version.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const std::string kModuleFile = std::string(GetProgramLibraryFolder()) + "/libw32testmodule.so";

bool IsLoaded(const std::string& file)
{
    return GetModuleHandleA(file.c_str()) != nullptr;
}

// Reaches the module through the protected part, as a loader subclass does.
class CAnswerLibrary : public CLibrary
{
public:
    using CLibrary::CLibrary;
    int Answer() const
    {
        if (!HoldsModule())
            return -1;
        auto answer = reinterpret_cast<int (*)()>(GetProcAddress(mModule, "W32TestModuleAnswer"));
        return answer ? answer() : -1;
    }
};
} // namespace

TEST(Version, TheRunningProgramsOwnRecordGivesTheProjectVersion)
{
    char program[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof(program)), 0u);
    CVersion version(program);
    EXPECT_STREQ(version.GetVersionText(), FELDANA_TEST_VERSION);
    EXPECT_EQ(std::string(version.GetSimpleVersionText()) + "." FELDANA_TEST_VERSION_TWEAK,
              FELDANA_TEST_VERSION);
}

TEST(Version, NumbersComeFromTheRecordOrAreZero)
{
    CVersion module(kModuleFile.c_str());
    EXPECT_STREQ(module.GetVersionText(), "1.2.3.4");
    EXPECT_STREQ(module.GetSimpleVersionText(), "1.2.3");

    char pattern[] = "/tmp/winkitversion.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string text = std::string(pattern) + "/notes.dll";
    std::ofstream(text) << "no record here";
    EXPECT_STREQ(CVersion(text.c_str()).GetVersionText(), "0.0.0.0");
    EXPECT_STREQ(CVersion((std::string(pattern) + "/missing.dll").c_str()).GetVersionText(), "0.0.0.0");
    EXPECT_STREQ(CVersion(nullptr).GetSimpleVersionText(), "0.0.0");
    std::filesystem::remove_all(pattern);
}

TEST(Library, LoadsOnFirstUseAndNeverRetriesAFailedLoad)
{
    char pattern[] = "/tmp/winkitlibrary.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/liblate.so";

    CAnswerLibrary missing(path.c_str());
    EXPECT_FALSE(missing.LoadLibraryA());
    std::filesystem::copy_file(kModuleFile, path);
    EXPECT_FALSE(missing.LoadLibraryA()); // the file is there now, but the one attempt was made
    EXPECT_FALSE(IsLoaded(path));

    CAnswerLibrary fresh;
    fresh.Load(path.c_str());
    EXPECT_FALSE(IsLoaded(path)); // Load only names it
    EXPECT_TRUE(fresh.LoadLibraryA());
    EXPECT_TRUE(fresh.LoadLibraryA());
    EXPECT_EQ(fresh.Answer(), 42);
    std::filesystem::remove_all(pattern);
}

TEST(Library, CopiesHoldTheirOwnReference)
{
    auto* original = new CAnswerLibrary("w32testmodule.dll");
    ASSERT_TRUE(original->LoadLibraryA());
    ASSERT_TRUE(IsLoaded(kModuleFile));
    CAnswerLibrary copy(*original);
    CAnswerLibrary assigned;
    assigned = copy;
    delete original;
    EXPECT_TRUE(IsLoaded(kModuleFile));
    EXPECT_EQ(copy.Answer(), 42);
    EXPECT_EQ(assigned.Answer(), 42);
    copy = CAnswerLibrary(); // frees the copy's reference
    EXPECT_EQ(assigned.Answer(), 42);
    CAnswerLibrary& self = assigned;
    assigned = self;
    EXPECT_TRUE(IsLoaded(kModuleFile));
    assigned = CAnswerLibrary();
    EXPECT_FALSE(IsLoaded(kModuleFile));
}

TEST(DateTime, CalendarDatesAndArithmetic)
{
    CDateTime date(0);
    unsigned short year = 0, month = 0, day = 0;
    date.GetDate(year, month, day);
    EXPECT_EQ(year, 1601);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 1);

    date.SetDate(2000, 2, 29);
    EXPECT_EQ(date.GetYear(), 2000);
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_EQ(date.GetDay(), 29);
    const LONGLONG leapDay = date.GetTime();
    EXPECT_EQ(leapDay % 864000000000LL, 0); // midnight
    date.SetDate(2001, 2, 29);              // no such day
    EXPECT_EQ(date.GetTime(), leapDay);
    date.SetDate(2000, 13, 1);
    EXPECT_EQ(date.GetTime(), leapDay);

    const CDateTime oneDay(864000000000LL);
    const CDateTime next = date + oneDay;
    EXPECT_EQ(next.GetMonth(), 3);
    EXPECT_EQ(next.GetDay(), 1);
    EXPECT_EQ((next - date).GetTime(), oneDay.GetTime());
    EXPECT_TRUE(next > date);
    EXPECT_FALSE(date > date);
    EXPECT_TRUE(date < next);
    EXPECT_FALSE(date < date);

    CDateTime now;
    EXPECT_GE(now.GetYear(), 2024);
    EXPECT_FALSE(now < next);
}
