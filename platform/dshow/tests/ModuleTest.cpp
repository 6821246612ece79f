// A filter module built as a separate library, registered by regsvr into a temporary store, created by its
// class id, streaming in a graph of this program's filters, and unloaded once nothing of it lives.

#include "win32/Module.h"
#include "com/ClassRegistry.h"
#include "com/Guid.h"
#include "dshow/testing/FilterHarness.h"
#include "TestModule.h"
#include "win32/Registry.h"
#include "win32/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dshow-module-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mHome = folder;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mModule = std::string(GetProgramLibraryFolder()) + "/libdshowtestmodule.so";
        mRegsvr = UUserFolders::GetProgramFolder() + "/regsvr";
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        ::unsetenv("OSTREL_HOME");
        std::filesystem::remove_all(mHome);
    }

    // Runs regsvr with the arguments; its exit status, and its output in output.
    int Regsvr(std::vector<std::string> arguments, std::string* output = nullptr)
    {
        int pipes[2];
        EXPECT_EQ(pipe(pipes), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipes[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipes[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipes[0]);
        std::vector<char*> argv{const_cast<char*>(mRegsvr.c_str())};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, mRegsvr.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipes[1]);
        std::string text;
        char buffer[256];
        ssize_t got;
        while ((got = read(pipes[0], buffer, sizeof(buffer))) > 0)
            text.append(buffer, size_t(got));
        close(pipes[0]);
        if (output)
            *output = text;
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string ReadText(const std::string& key, const char* name)
    {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return "<no key>";
        char value[1024];
        DWORD size = sizeof(value);
        LSTATUS status =
            RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(opened);
        return status == ERROR_SUCCESS ? std::string(value) : "<no value>";
    }

    IBaseFilter* CreateFilter(HRESULT* result)
    {
        IBaseFilter* filter = nullptr;
        *result =
            CoCreateInstance(CLSID_TestModuleFilter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&filter));
        return filter;
    }

    std::string mHome;
    std::string mModule;
    std::string mRegsvr;
};

} // namespace

TEST_F(ModuleTest, RegsvrWritesTheModuleSoItsClassIsCreatedAndStreams)
{
    HRESULT hr;
    EXPECT_EQ(CreateFilter(&hr), nullptr);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

    std::string output;
    ASSERT_EQ(Regsvr({mModule}, &output), 0) << output;
    EXPECT_NE(output.find("registered"), std::string::npos) << output;
    std::string key = "CLSID\\" + com::GuidToText(CLSID_TestModuleFilter);
    std::string path = std::filesystem::canonical(mModule);
    EXPECT_EQ(ReadText(key, nullptr), "Test Module Filter");
    EXPECT_EQ(ReadText(key + "\\InprocServer32", nullptr), path);
    EXPECT_EQ(ReadText(key + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ReadText(key + "\\Pins\\Output", "ConnectsToPin"), "Input");
    EXPECT_NE(ReadText(key + "\\Pins\\Input\\Types\\" + com::GuidToText(MEDIATYPE_Video) + "\\" +
                           com::GuidToText(GUID_NULL),
                       nullptr),
              "<no key>");
    EXPECT_EQ(ReadText("CLSID\\" + com::GuidToText(CLSID_LegacyAmFilterCategory) + "\\Instance\\" +
                           com::GuidToText(CLSID_TestModuleFilter),
                       "FriendlyName"),
              "Test Module Filter");

    IBaseFilter* filter = CreateFilter(&hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(GetModuleHandleA(path.c_str()), nullptr);
    {
        // The module's filter between this program's source and sink.
        CFilterHarness harness(filter);
        harness.Source()->AddStream(u"Output", {CTestSource::VideoType(2, 2)},
                                    CTestSource::NumberedFrames(5, 16, 1));
        ASSERT_EQ(harness.Connect(), S_OK);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        std::vector<SReceivedSample> samples = harness.Sink()->Samples();
        ASSERT_EQ(samples.size(), 5u);
        EXPECT_EQ(CTestSource::FrameNumber(samples[4].data.data(), samples[4].data.size()), 5);
    }
    // Loaded while its object lives, unloaded once the last one goes.
    CoFreeUnusedLibraries();
    EXPECT_NE(GetModuleHandleA(path.c_str()), nullptr);
    EXPECT_EQ(filter->Release(), 0u);
    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr);

    // Created again: the module loads again.
    filter = CreateFilter(&hr);
    ASSERT_EQ(hr, S_OK);
    filter->Release();

    ASSERT_EQ(Regsvr({"-u", mModule}, &output), 0) << output;
    EXPECT_EQ(ReadText(key, nullptr), "<no key>");
    EXPECT_EQ(CreateFilter(&hr), nullptr);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

TEST_F(ModuleTest, RegsvrSaysWhyItFailedInItsStatus)
{
    std::string output;
    EXPECT_EQ(Regsvr({}), 1);
    EXPECT_EQ(Regsvr({mHome + "/missing.so"}, &output), 3);
    EXPECT_NE(output.find("missing.so"), std::string::npos);
    std::string notAModule = mHome + "/text.so";
    FILE* file = fopen(notAModule.c_str(), "w");
    fputs("not a library", file);
    fclose(file);
    EXPECT_EQ(Regsvr({notAModule}), 3);
    // A library without the entry points.
    EXPECT_EQ(Regsvr({std::string(GetProgramLibraryFolder()) + "/libwin32.so"}, &output), 4)
        << output;
    EXPECT_NE(output.find("DllRegisterServer"), std::string::npos);
}

TEST_F(ModuleTest, ARegisteredFileThatIsNoModuleFailsCleanly)
{
    // The store names a file that is not there, then a library without DllGetClassObject.
    std::string key = "CLSID\\" + com::GuidToText(CLSID_TestModuleFilter) + "\\InprocServer32";
    HKEY server = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &server, nullptr),
        ERROR_SUCCESS);
    std::string missing = mHome + "/gone.so";
    RegSetValueExA(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing.c_str()),
                   DWORD(missing.size() + 1));
    HRESULT hr;
    EXPECT_EQ(CreateFilter(&hr), nullptr);
    EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
    std::string library = std::string(GetProgramLibraryFolder()) + "/libwin32.so";
    RegSetValueExA(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   DWORD(library.size() + 1));
    RegCloseKey(server);
    EXPECT_EQ(CreateFilter(&hr), nullptr);
    EXPECT_EQ(hr, CO_E_ERRORINDLL);
}
