// The application class of the programs that build graphs: what it makes before the first window and
// frees on the way out, the failed start, and the download commands.

#include "GraphFixture.h"

#include "graphkit/DirectShowUtils.h"
#include "graphkit/OstrelDirectShowApp.h"
#include "graphkit/WindowsMediaSystem.h"

#include "uikit/DirectoryUtils.h"
#include "uikit/DirectShow.h"
#include "uikit/WebAddresses.h"
#include "win32/Profile.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CTestApp : public COstrelDirectShowApp
{
public:
    StDirectShow* DirectShow() const { return mDirectShow; }
    CWindowsMediaSystem* MediaSystem() const { return mMediaSystem; }
    void SetNeedsWindowsMedia(bool needs) { mNeedsWindowsMedia = needs; }
};

void StoreLink(const char* tag, const char* value)
{
    std::string settings = std::string(UDirectoryUtils::GetAppDirectory()) + "settings.ini";
    ASSERT_TRUE(WritePrivateProfileString("Link", tag, value, settings.c_str()));
}
} // namespace

TEST(DirectShowApp, StartsComAndTheMediaSystemAndFreesThemOnExit)
{
    CTemporaryHome home;
    ClearPromptResponder();
    CTestApp app;
    EXPECT_EQ(app.DirectShow(), nullptr);
    EXPECT_EQ(app.MediaSystem(), nullptr);

    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(GetPromptLog().empty());
    ASSERT_NE(app.DirectShow(), nullptr);
    EXPECT_EQ(StDirectShow::sDirectShow, app.DirectShow());
    ASSERT_NE(app.MediaSystem(), nullptr);
    EXPECT_EQ(CDirectShowSystem::sSystem, app.MediaSystem());
    // The registry is filled: the type tables and the Windows Media profiles.
    EXPECT_GT(app.MediaSystem()->GetProfileCount(), 0);
    EXPECT_TRUE(app.MediaSystem()->HasProfile(9));
    EXPECT_GT(app.MediaSystem()->GetVideoCompressorCount(), 0);

    app.ExitInstance();
    EXPECT_EQ(app.DirectShow(), nullptr);
    EXPECT_EQ(app.MediaSystem(), nullptr);
    EXPECT_EQ(StDirectShow::sDirectShow, nullptr);
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
}

TEST(DirectShowApp, WithoutTheRuntimeTheUserIsToldTheDownloadOpensAndExitStillFrees)
{
    CTemporaryHome home;
    CFakeXdgOpen handler;
    ClearPromptResponder();
    const char* old = UDirectShowUtils::sRuntimeLibrary;
    UDirectShowUtils::sRuntimeLibrary = "missing-streaming-runtime.dll";
    StoreLink("Download DX", "https://example.org/dx");
    CTestApp app;
    QueuePromptAnswer(EPromptKind::MessageBox, {IDOK, {}, 0});
    EXPECT_FALSE(app.InitInstance());
    UDirectShowUtils::sRuntimeLibrary = old;

    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].text,
              "This software requires DirectX 8.0 and above to run. Please install the "
              "latest version of DirectX.");
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"https://example.org/dx"});
    // The framework still calls ExitInstance: both are freed.
    EXPECT_NE(StDirectShow::sDirectShow, nullptr);
    app.ExitInstance();
    EXPECT_EQ(StDirectShow::sDirectShow, nullptr);
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
    EXPECT_EQ(ClearPromptResponder(), 0u);
}

TEST(DirectShowApp, ExitWithoutStartOnlyEndsTheBase)
{
    CTemporaryHome home;
    CTestApp app;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(StDirectShow::sDirectShow, nullptr);
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
}

TEST(DirectShowApp, DownloadCommandsOpenOnlyWebAddressesOfTheirTags)
{
    CTemporaryHome home;
    CFakeXdgOpen handler;
    CTestApp app;
    struct SCase
    {
        void (COstrelDirectShowApp::*command)();
        const char* tag;
    };
    const SCase cases[] = {
        {&COstrelDirectShowApp::DownloadDirectShow, "Download DX"},
        {&COstrelDirectShowApp::DownloadWindowsMediaFormat, "Download WMF"},
        {&COstrelDirectShowApp::DownloadAspi, "Download ASPI"},
        {&COstrelDirectShowApp::DownloadOggVorbis, "Download OGG Vorbis"},
        {&COstrelDirectShowApp::DownloadAc3Decoder, "Download AC3"},
        {&COstrelDirectShowApp::DownloadDivxCodec, "Download Divx"},
    };
    std::vector<std::string> expected;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        // Edited into something else than a web page: nothing is opened.
        StoreLink(c.tag, (std::string("file://") + home.Folder()).c_str());
        (app.*c.command)();
        StoreLink(c.tag, "/usr/bin/xterm");
        (app.*c.command)();
        std::string address = std::string("https://example.org/") + c.tag;
        StoreLink(c.tag, address.c_str());
        (app.*c.command)();
        expected.push_back(address);
        auto runs = handler.WaitForRuns(expected.size());
        ASSERT_EQ(runs.size(), expected.size());
        EXPECT_EQ(runs.back().arguments, std::vector<std::string>{address});
    }
}
