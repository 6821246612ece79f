#include "win32/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Switches the process to a locale whose decimal separator is ',' (as the UI toolkit does from the
// environment); when none is installed one is compiled into a temporary folder. False when neither works.
class StCommaLocale
{
public:
    StCommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (Use(name))
                return;
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE"))
            return;
        char pattern[] = "/tmp/number-text-locale-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        mFolder = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + mFolder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(mFolder + "/de_DE.UTF-8"))
            return;
        ::setenv("LOCPATH", mFolder.c_str(), 1);
        Use("de_DE.UTF-8");
    }
    ~StCommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        if (!mFolder.empty())
        {
            ::unsetenv("LOCPATH");
            std::error_code error;
            std::filesystem::remove_all(mFolder, error);
        }
    }

    bool Active() const { return mActive; }

private:
    bool Use(const char* name)
    {
        mActive = std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
        return mActive;
    }

    bool mActive = false;
    std::string mFolder;
};
} // namespace

TEST(NumberTextTest, IgnoresTheProcessLocale)
{
    StCommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    char plain[32];
    std::snprintf(plain, sizeof(plain), "%f", 29.97);
    ASSERT_STREQ(plain, "29,970000"); // the fault these helpers exist for

    char buffer[32];
    EXPECT_EQ(UNumberText::Format(buffer, sizeof(buffer), "%f|%d|%u", 29.97, -5, 7u), 14);
    EXPECT_STREQ(buffer, "29.970000|-5|7");
    EXPECT_EQ(UNumberText::FromDouble(0.1234567), "0.123457");
    EXPECT_EQ(UNumberText::ToText("%.2f", 1234.5), "1234.50");
    EXPECT_DOUBLE_EQ(UNumberText::Atof("29.97"), 29.97);
    char* end = nullptr;
    const char* text = "2.5,7";
    EXPECT_DOUBLE_EQ(UNumberText::Strtod(text, &end), 2.5);
    EXPECT_EQ(end, text + 3);
    // The caller's locale is back afterwards.
    std::snprintf(plain, sizeof(plain), "%.1f", 1.5);
    EXPECT_STREQ(plain, "1,5");
}

TEST(NumberTextTest, ThirtyTwoBitPatternsRoundTripThroughSignedText)
{
    for (ULONG pattern : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 4000000000u})
    {
        const std::string text = UNumberText::FromLong(static_cast<LONG>(pattern));
        ULONG back = 1;
        EXPECT_TRUE(UNumberText::ToPattern(text.c_str(), back)) << text;
        EXPECT_EQ(back, pattern) << text;
    }
    EXPECT_EQ(UNumberText::FromLong(static_cast<LONG>(0xFFFFFFFFu)), "-1");
    EXPECT_EQ(UNumberText::FromULong(0xFFFFFFFFu), "4294967295");
}

TEST(NumberTextTest, ParsingRules)
{
    struct SCase
    {
        const char* text;
        bool parsed;
        ULONG pattern;
    };
    for (const SCase& c :
         {SCase{"42", true, 42}, SCase{"  -1", true, 0xFFFFFFFFu}, SCase{"+7", true, 7},
          SCase{"4294967295", true, 0xFFFFFFFFu}, SCase{"-294967296", true, 4000000000u},
          SCase{"0x1F", true, 31}, SCase{"55zz", true, 55}, SCase{"0x", true, 0}, SCase{"zz", false, 0},
          SCase{"", false, 0}, SCase{"-", false, 0}, SCase{"99999999999999999999999", true, 0xFFFFFFFFu}})
    {
        ULONG value = 1;
        EXPECT_EQ(UNumberText::ToPattern(c.text, value), c.parsed) << c.text;
        EXPECT_EQ(value, c.pattern) << c.text;
    }

    // A 32-bit long saturates as Windows' strtol does.
    EXPECT_EQ(UNumberText::Strtol("2147483648", nullptr, 10), 2147483647);
    EXPECT_EQ(UNumberText::Strtol("-2147483649", nullptr, 10), -2147483647 - 1);
    EXPECT_EQ(UNumberText::Strtol("ff", nullptr, 16), 255);
    EXPECT_EQ(UNumberText::Strtoul("4294967296", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(UNumberText::Strtoul("-1", nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(UNumberText::Atoi("12abc"), 12);
    EXPECT_EQ(UNumberText::Atoi(nullptr), 0);
    EXPECT_DOUBLE_EQ(UNumberText::Atof(nullptr), 0.0);
}
