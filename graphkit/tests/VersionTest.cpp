// The start-up check for the streaming runtime, and filter modules registered by regsvr and created
// through the filter wrapper.

#include "GraphFixture.h"

#include "graphkit/DirectShowInterface.h"
#include "graphkit/DirectShowUtils.h"
#include "graphkit/FilterRegistration.h"
#include "graphkit/Resource.h"

#include "com/ClassRegistry.h"
#include "com/Guid.h"
#include "dshow/tests/TestModule.h"
#include "ui/Resources.h"
#include "ui/TestHook.h"
#include "uikit/WebAddresses.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/tests/FakeXdgOpen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace
{
// Looks for another library while it lives.
class StRuntimeLibrary
{
public:
    explicit StRuntimeLibrary(const char* name) : mOld(UDirectShowUtils::sRuntimeLibrary)
    {
        UDirectShowUtils::sRuntimeLibrary = name;
    }
    ~StRuntimeLibrary() { UDirectShowUtils::sRuntimeLibrary = mOld; }

private:
    const char* mOld;
};

std::string ModuleServer(REFCLSID clsid)
{
    std::string key = "CLSID\\" + com::GuidToText(clsid) + "\\InprocServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "";
    char value[1024] = {};
    DWORD size = sizeof(value);
    LSTATUS status =
        RegQueryValueExA(opened, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? value : "";
}

class CModuleFilter : public CInOutFilter
{
public:
    CModuleFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name)
    {
        mClassId = CLSID_TestModuleFilter;
        mInputPin = new CFilterPin(this, "Input", true);
        mOutputPin = new CFilterPin(this, "Output", false);
    }
};
} // namespace

TEST(VersionCheck, TheRuntimeStandsInForDirectXAndItsAbsenceIsTold)
{
    CTemporaryHome home;
    CFakeXdgOpen handler;
    ClearPromptResponder();
    EXPECT_EQ(UDirectShowUtils::GetDXVersion(), 0x900u);
    EXPECT_EQ(UDirectShowUtils::GetWMFVersion(), 0x900u);
    EXPECT_TRUE(UDirectShowInterface::CheckValidVersion(false));
    EXPECT_TRUE(UDirectShowInterface::CheckValidVersion(true));
    EXPECT_TRUE(GetPromptLog().empty());

    StRuntimeLibrary missing("missing-streaming-runtime.dll");
    EXPECT_LT(UDirectShowUtils::GetDXVersion(), 0x800u);
    QueuePromptAnswer(EPromptKind::MessageBox, {IDOK, {}, 0});
    EXPECT_FALSE(UDirectShowInterface::CheckValidVersion(true));
    ASSERT_EQ(GetPromptLog().size(), 1u);
    EXPECT_EQ(GetPromptLog()[0].text,
              "This software requires DirectX 8.0 and above to run. Please install the "
              "latest version of DirectX.");
    auto runs = handler.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments,
              std::vector<std::string>{std::string(UWebAddresses::GetDxDownloadAddress())});
    EXPECT_EQ(ClearPromptResponder(), 0u);
}

TEST(VersionCheck, TheTextsAreGraphkitsResources)
{
    HINSTANCE found = nullptr;
    LPCSTR text = FindStringResource(nullptr, IDS_WMF_REQUIRED, &found);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(found, UGraphkitResources::GetModule());
    EXPECT_STREQ(text, "This software requires Windows Media Format 9.0 and above to run. Please install the "
                       "latest version of WMF.");
    EXPECT_NE(FindStringResource(nullptr, IDS_DIRECTX_REQUIRED, nullptr), nullptr);
}

TEST(FilterRegistration, EveryModuleOfTheFolderIsRegisteredAndCreatedThroughTheWrapper)
{
    CTemporaryHome home;
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CModuleFilter filter(&graph, "Module Filter");
    EXPECT_FALSE(filter.Create()); // not registered yet

    // A module under a name a command line would split, beside a file that is no module.
    std::string folder = home.Folder() + "/filter modules/";
    std::filesystem::create_directories(folder);
    std::string module = folder + "the \"test\" module; $(x).so";
    std::filesystem::copy_file(std::string(GetProgramLibraryFolder()) + "/libdshowtestmodule.so", module);
    std::ofstream(folder + "notes.txt") << "not a module";
    {
        StFilterRegistration registration(folder.c_str());
    }
    // regsvr runs on its own: wait for the module's class in the store.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ModuleServer(CLSID_TestModuleFilter).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(ModuleServer(CLSID_TestModuleFilter), module);

    // Created by its class id through the wrapper, in the graph, frames go through it.
    ASSERT_TRUE(filter.Create());
    {
        CTestSourceFilter source(&graph, "Source");
        CTestSinkFilter sink(&graph, "Sink");
        ASSERT_TRUE(source.Create());
        ASSERT_TRUE(sink.Create());
        source.AddFrames(u"Output", 4);
        ASSERT_TRUE(source.GetOutputPin()->Connect(filter.GetInputPin(), nullptr));
        ASSERT_TRUE(filter.GetOutputPin()->Connect(sink.GetInputPin(), nullptr));
        graph.TurnOffReferenceClock();
        ASSERT_TRUE(graph.Play());
        ASSERT_TRUE(sink.Sink()->WaitForEndOfStream(5000));
        graph.Stop();
        std::vector<SReceivedSample> samples = sink.Sink()->Samples();
        ASSERT_EQ(samples.size(), 4u);
        EXPECT_EQ(CTestSource::FrameNumber(samples[3].data.data(), samples[3].data.size()), 4);
    }
    filter.Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleA(module.c_str()), nullptr);
}
