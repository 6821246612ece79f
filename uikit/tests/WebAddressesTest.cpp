#include "uikit/WebAddresses.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/ShellUtils.h"

#include "win32/Profile.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// settings.ini of the application folder, written to a per-user folder of the test's own.
class WebAddressesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-web-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mSettings = std::string(UDirectoryUtils::GetAppDirectory()) + "settings.ini";
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }
    std::string Stored(const char* tag)
    {
        char buffer[1024];
        GetPrivateProfileString("Link", tag, "<missing>", buffer, sizeof(buffer), mSettings.c_str());
        return buffer;
    }
    void Store(const char* tag, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString("Link", tag, value, mSettings.c_str()));
    }

    std::string mHome;
    std::string mSettings;
};
} // namespace

TEST_F(WebAddressesTest, EmptyTagsGetTheHomePageOnceAndEditsAreKept)
{
    const std::string home = UWebAddresses::GetHomePageAddress();
    EXPECT_EQ(Stored("Download DX"), "<missing>");
    EXPECT_EQ(std::string(UWebAddresses::GetDxDownloadAddress()), home);
    EXPECT_EQ(Stored("Download DX"), home);
    EXPECT_EQ(std::string(UWebAddresses::GetDxDownloadAddress()), home);

    Store("Download DX", "https://example.org/dx");
    EXPECT_EQ(std::string(UWebAddresses::GetDxDownloadAddress()), "https://example.org/dx");
    Store("Product", "");
    EXPECT_EQ(std::string(UWebAddresses::GetProductAddress()), home);
    EXPECT_EQ(Stored("Product"), home);

    // Each getter reads its own tag.
    struct SCase
    {
        CString (*getter)();
        const char* tag;
    };
    const SCase cases[] = {
        {&UWebAddresses::GetWmfDownloadAddress, "Download WMF"},
        {&UWebAddresses::GetAspiDownloadAddress, "Download ASPI"},
        {&UWebAddresses::GetOggVorbisDownloadAddress, "Download OGG Vorbis"},
        {&UWebAddresses::GetAc3DownloadAddress, "Download AC3"},
        {&UWebAddresses::GetDivxDownloadAddress, "Download Divx"},
    };
    for (const SCase& c : cases)
    {
        std::string value = std::string("http://example.org/") + c.tag;
        Store(c.tag, value.c_str());
        EXPECT_EQ(std::string(c.getter()), value);
    }
}

TEST_F(WebAddressesTest, OnlyWebAddressesAreHandedOutAndOpened)
{
    CFakeXdgOpen handler;
    const char* refused[] = {
        "file:///bin/sh", "/usr/bin/xterm",    "xterm -e sh",   "javascript:alert(1)",   "ftp://example.org/",
        "https://",       "http:/example.org", "HTTPS:///path", "-e http://example.org",
    };
    for (const char* value : refused)
    {
        Store("Download Divx", value);
        EXPECT_EQ(std::string(UWebAddresses::GetDivxDownloadAddress()), "") << value;
        EXPECT_EQ(Stored("Download Divx"), value); // the file is left as it was
        UShellUtils::Open(UWebAddresses::GetDivxDownloadAddress());
    }

    // Spaces, quotes and ';' stay inside the one argument.
    const char* address = "HTTPS://example.org/get it?a=\"1\";b='2'";
    Store("Download Divx", address);
    UShellUtils::Open(UWebAddresses::GetDivxDownloadAddress());
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{address});
}
