#include "uikit/Registry.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/IniProfile.h"

#include "corekit/ApplicationId.h"
#include "win32/Profile.h"
#include "win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class RegistrySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/registry-settings-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mIniPath = mHome + "/test.ini";
        mProfile.SetIniFile(mIniPath.c_str());
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    // Whether a key path exists, opened straight through the registry.
    static bool KeyExists(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // A value's type and bytes, read straight through the registry.
    static bool RawValue(HKEY root, const char* path, const char* name, DWORD& type, std::vector<BYTE>& data)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        DWORD size = 0;
        bool found = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
        data.assign(size, 0);
        found = found && RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }

    static void PutRaw(const char* path, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    std::string mHome;
    std::string mIniPath;
    CIniProfile mProfile;
};
} // namespace

TEST_F(RegistrySettingsTest, DefaultPathFollowsTheApplicationId)
{
    StApplicationId id(55381);
    CRegistry setting("Open", "File Type");
    EXPECT_EQ(setting.GetCompanyKey(), "Ostrel");
    EXPECT_EQ(setting.GetApplicationKey(), "Feldana");
    setting.SetTextValue("2");
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, "Software\\Ostrel\\Feldana\\Open", "File Type", type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, (std::vector<BYTE>{'2', 0})); // the terminator is stored

    id.SetId(0);
    EXPECT_EQ(setting.GetApplicationKey(), "Software");
    setting.SetValue(7);
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, "Software\\Ostrel\\Software\\Open", "File Type", type, data));
    EXPECT_EQ(type, REG_DWORD);

    // Company and application set by the caller; the current-user switch moves everything.
    CRegistry other("Section", "Key");
    other.SetCompany("Maker");
    other.SetApplication("Tool");
    other.SetCurrentUser(false);
    other.SetValue(5);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Maker\\Tool\\Section"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Maker"));
    EXPECT_EQ(other.GetValue(0), 5u);
    other.SetCurrentUser(true);
    EXPECT_EQ(other.GetValue(9), 9u);
}

TEST_F(RegistrySettingsTest, ReadingAMissingValueGivesTheDefaultAndMakesTheKeys)
{
    StApplicationId id(55381);
    CRegistry setting("Crash Guard", "Running");
    EXPECT_EQ(setting.GetValue(3), 3u);
    EXPECT_EQ(setting.GetTextValue("fallback"), "fallback");
    EXPECT_EQ(setting.GetTextValue(nullptr), "");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Ostrel\\Feldana\\Crash Guard"));

    // A kept object re-pointed at another key.
    setting.SetValue(1);
    setting.SetKey("Other");
    EXPECT_EQ(setting.GetValue(0), 0u);
    setting.SetKey("running");
    EXPECT_EQ(setting.GetValue(0), 1u);
}

TEST_F(RegistrySettingsTest, WithoutTheSoftwareKeyNothingIsReadOrWritten)
{
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    StApplicationId id(55381);
    CRegistry setting("Open", "File Type");
    EXPECT_EQ(setting.GetAppRegistryKey(), nullptr);
    EXPECT_EQ(setting.GetSectionKey(), nullptr);
    setting.SetTextValue("2");
    setting.SetValue(2);
    EXPECT_EQ(setting.GetTextValue("none"), "none");
    EXPECT_EQ(setting.GetValue(4), 4u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(RegistrySettingsTest, NumbersRoundTripInBothModes)
{
    StApplicationId id(55381);
    for (ULONG number : {0u, 5u, 0x7FFFFFFFu, 0x80000000u, 4000000000u, 0xFFFFFFFFu})
    {
        CRegistry inRegistry("Numbers", "n");
        inRegistry.SetValue(number);
        EXPECT_EQ(inRegistry.GetValue(1), number);
        CRegistry inIni("Numbers", "n", &mProfile);
        inIni.SetValue(number);
        EXPECT_EQ(inIni.GetValue(1), number);
    }
    // The ini file holds signed decimal text, the registry a REG_DWORD.
    char text[32];
    GetPrivateProfileString("Numbers", "n", "", text, sizeof(text), mIniPath.c_str());
    EXPECT_STREQ(text, "-1");
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, "Software\\Ostrel\\Feldana\\Numbers", "n", type, data));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (std::vector<BYTE>{0xff, 0xff, 0xff, 0xff}));
}

TEST_F(RegistrySettingsTest, TextsRoundTripInBothModes)
{
    StApplicationId id(55381);
    const std::string path = "/home/someone/Videos/clip \xc3\xa9t\xc3\xa9.avi";
    const std::string longText(1500, 'z');
    for (CIniProfile* profile : {static_cast<CIniProfile*>(nullptr), &mProfile})
    {
        CRegistry setting("Text", "Font", profile);
        setting.SetTextValue(path.c_str());
        EXPECT_EQ(setting.GetTextValue("x"), path.c_str());
        setting.SetTextValue("");
        EXPECT_EQ(setting.GetTextValue("x"), "");
        setting.SetTextValue(path.c_str());
        setting.SetTextValue(nullptr); // stores "", deletes nothing
        EXPECT_EQ(setting.GetTextValue("x"), "");
        setting.SetTextValue(longText.c_str());
        // An ini value comes back cut to 1022 characters; the registry keeps it whole.
        EXPECT_EQ(setting.GetTextValue("x").Str(), profile ? longText.substr(0, 1022) : longText);
    }
    char text[16];
    GetPrivateProfileString("Text", "Font", "", text, sizeof(text), mIniPath.c_str());
    EXPECT_STREQ(text, std::string(15, 'z').c_str());
}

TEST_F(RegistrySettingsTest, StoredTextIsReadSafely)
{
    StApplicationId id(55381);
    const char* section = "Software\\Ostrel\\Feldana\\Raw";
    // Text stored without its terminator, and numbers stored as text by another writer.
    PutRaw(section, "unterminated", REG_SZ, "abc", 3);
    PutRaw(section, "text number", REG_SZ, "1234", 5);
    PutRaw(section, "negative text", REG_SZ, "-1", 3);
    PutRaw(section, "not a number", REG_SZ, "abc", 4);
    const BYTE two[] = {0x34, 0x12};
    PutRaw(section, "short binary", REG_BINARY, two, sizeof(two));
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PutRaw(section, "long binary", REG_BINARY, eight, sizeof(eight));

    CRegistry setting("Raw", "unterminated");
    EXPECT_EQ(setting.GetTextValue("x"), "abc");
    setting.SetKey("text number");
    EXPECT_EQ(setting.GetValue(0), 1234u);
    setting.SetKey("negative text");
    EXPECT_EQ(setting.GetValue(0), 0xFFFFFFFFu);
    setting.SetKey("not a number");
    EXPECT_EQ(setting.GetValue(77), 77u);
    setting.SetKey("short binary");
    EXPECT_EQ(setting.GetValue(77), 0x1234u);
    setting.SetKey("long binary");
    EXPECT_EQ(setting.GetValue(77), 77u);
}

TEST_F(RegistrySettingsTest, CopiesCarryEveryFieldAndShareTheProfile)
{
    StApplicationId id(55381);
    CRegistry original("Section", "Key", &mProfile);
    original.SetCompany("Maker");
    original.SetApplication("Tool");
    original.SetCurrentUser(false);
    CRegistry copy(original);
    CRegistry assigned("Other", "Other");
    assigned = original;
    for (CRegistry* registry : {&copy, &assigned})
    {
        registry->SetTextValue("shared");
        EXPECT_EQ(registry->GetCompanyKey(), "Maker");
        EXPECT_EQ(registry->GetApplicationKey(), "Tool");
    }
    char text[16];
    GetPrivateProfileString("Section", "Key", "", text, sizeof(text), mIniPath.c_str());
    EXPECT_STREQ(text, "shared");
    // The registry fields came along too: without the profile the value goes to the machine root.
    copy.SetIniFile(nullptr);
    copy.SetValue(3);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Maker\\Tool\\Section"));

    CIniProfile profileCopy(mProfile);
    EXPECT_EQ(profileCopy.GetInitFile(), mIniPath.c_str());
    CIniProfile profileAssigned;
    EXPECT_EQ(profileAssigned.GetInitFile(), "");
    profileAssigned = mProfile;
    EXPECT_EQ(profileAssigned.GetInitFile(), mIniPath.c_str());
}
