#include "uikit/PersistStorage.h"
#include "uikit/CrashGuard.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/IniProfile.h"
#include "uikit/PersistUtils.h"
#include "uikit/Registry.h"
#include "uikit/RegistryPersistStorage.h"

#include "corekit/Listener.h"
#include "corekit/PersistObject.h"
#include "corekit/PersistStorage.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"
#include "win32/Profile.h"
#include "win32/Registry.h"
#include "win32/UserFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A persistent object with one field of every kind the storages keep.
class CSample : public CPersistObject
{
public:
    LONG mLong = 5;
    CString mText = "abc";
    double mDouble = 29.97;
    ULONG mUnsigned = 0xFFFFFFFF;
    SHORT mShort = -2;
    USHORT mUnsignedShort = 65535;
    bool mBool = true;
    char mChar = -1;
    unsigned char mByte = 200;
    float mFloat = 0.5f;
    CHandle mBlock;

    CPersistObject* Clone() const override
    {
        auto* copy = new CSample;
        copy->Copy(*this);
        return copy;
    }
    void Copy(const CSample& other)
    {
        mLong = other.mLong;
        mText = other.mText;
        mDouble = other.mDouble;
        mUnsigned = other.mUnsigned;
        mShort = other.mShort;
        mUnsignedShort = other.mUnsignedShort;
        mBool = other.mBool;
        mChar = other.mChar;
        mByte = other.mByte;
        mFloat = other.mFloat;
        mBlock = other.mBlock;
    }
    void SaveSelf(CPersistStorage& storage) const override
    {
        storage.Save(mLong);
        storage.Save(static_cast<const char*>(mText));
        storage.Save(mDouble);
        storage.Save(mUnsigned);
        storage.Save(mShort);
        storage.Save(mUnsignedShort);
        storage.Save(mBool);
        storage.Save(mChar);
        storage.Save(mByte);
        storage.Save(mFloat);
        storage.Save(mBlock);
    }
    void LoadSelf(CPersistStorage& storage) override
    {
        storage.Load(mLong);
        UPersistUtils::Load(storage, mText);
        storage.Load(mDouble);
        storage.Load(mUnsigned);
        storage.Load(mShort);
        storage.Load(mUnsignedShort);
        storage.Load(mBool);
        storage.Load(mChar);
        storage.Load(mByte);
        storage.Load(mFloat);
        storage.Load(mBlock);
    }
    void Change()
    {
        mLong = -7;
        mText = "C:/v/clip name.avi";
        mDouble = 0.1234567;
        mUnsigned = 4000000000u;
        mShort = 1234;
        mUnsignedShort = 7;
        mBool = false;
        mChar = 'x';
        mByte = 0;
        mFloat = -2.25f;
        const unsigned char bytes[] = {0, 1, 0xAB, 0xFF};
        mBlock.Append(bytes, sizeof(bytes));
    }
    // Fields equal, the double within the six decimals it is kept with as text.
    void ExpectSame(const CSample& other) const
    {
        EXPECT_EQ(mLong, other.mLong);
        EXPECT_EQ(mText, other.mText);
        EXPECT_NEAR(mDouble, other.mDouble, 5e-7);
        EXPECT_EQ(mUnsigned, other.mUnsigned);
        EXPECT_EQ(mShort, other.mShort);
        EXPECT_EQ(mUnsignedShort, other.mUnsignedShort);
        EXPECT_EQ(mBool, other.mBool);
        EXPECT_EQ(mChar, other.mChar);
        EXPECT_EQ(mByte, other.mByte);
        EXPECT_EQ(mFloat, other.mFloat);
        ASSERT_EQ(mBlock.GetSize(), other.mBlock.GetSize());
        for (ULONG i = 0; i < mBlock.GetSize(); ++i)
            EXPECT_EQ(mBlock.GetBuffer()[i], other.mBlock.GetBuffer()[i]);
    }
};

// Counts the loads it is told about.
class CLoadCounter : public CListener
{
public:
    int mLoads = 0;
    bool Respond(LONG code, CBroadcaster*, LONG_PTR, LONG_PTR) override
    {
        mLoads += code == NotifyObjectLoaded;
        return true;
    }
};

class PersistStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-persist-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mHome = pattern;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        mIni = mHome + "/saved.ini";
        ClearPromptResponder();
    }
    void TearDown() override
    {
        ClearPromptResponder();
        std::error_code error;
        fs::remove_all(mHome, error);
        ::unsetenv("OSTREL_HOME");
    }

    std::string IniValue(const std::string& file, const char* key, const char* section = "Settings")
    {
        char buffer[1024];
        GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof(buffer), file.c_str());
        return buffer;
    }
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The per-user copy of the default settings file.
    std::string DefaultFile(const char* name) const
    {
        return UUserFolders::GetRedirectPath(UDirectoryUtils::GetAppDirectory() + name);
    }

    std::string mHome;
    std::string mIni;
};
} // namespace

TEST_F(PersistStorageTest, IniSectionHoldsNumberedKeysAndReadsBack)
{
    CSample saved;
    {
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        EXPECT_FALSE(storage.HasData());
        UPersistStorage::Save(saved, storage);
    }
    // Serial, object id and version, then the fields; a text takes its length and itself.
    EXPECT_EQ(IniValue(mIni, "0"), std::to_string(saved.GetObjectSerial()));
    EXPECT_EQ(IniValue(mIni, "1"), std::to_string(saved.GetObjectId()));
    EXPECT_EQ(IniValue(mIni, "2"), "1000");
    const std::vector<std::string> fields = {"5", "3",  "abc", "29.970000", "-1", "-2", "65535",
                                             "1", "-1", "200", "0.500000",  "0",  "",   "<missing>"};
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(IniValue(mIni, std::to_string(3 + i).c_str()), fields[i]) << "key " << 3 + i;
    EXPECT_EQ(IniValue(mIni, "Has Data"), "1");

    CSample loaded;
    loaded.Change();
    CRegistryPersistStorage storage("Settings", mIni.c_str());
    EXPECT_TRUE(storage.HasData());
    EXPECT_TRUE(UPersistUtils::LoadWhole(storage, loaded));
    loaded.ExpectSame(saved);
    EXPECT_EQ(loaded.GetObjectId(), saved.GetObjectId());
}

TEST_F(PersistStorageTest, EveryValueKindRoundTripsInBothPlaces)
{
    for (const bool ini : {true, false})
    {
        SCOPED_TRACE(ini ? "ini file" : "registry");
        CSample saved;
        saved.Change();
        {
            CRegistryPersistStorage storage("Round", ini ? mIni.c_str() : nullptr);
            saved.Save(storage);
        }
        CSample loaded;
        CRegistryPersistStorage storage("Round", ini ? mIni.c_str() : nullptr);
        EXPECT_TRUE(UPersistUtils::LoadWhole(storage, loaded));
        loaded.ExpectSame(saved);
        // Six decimals: 0.1234567 comes back as 0.123457.
        EXPECT_EQ(loaded.mDouble, 0.123457);
    }
    // The registry keeps numbers as numbers and texts as texts, under the application's key.
    CRegistry number("Round", "3");
    EXPECT_EQ(number.GetValue(0), static_cast<ULONG>(-7));
    CRegistry text("Round", "5");
    EXPECT_EQ(text.GetTextValue(""), "C:/v/clip name.avi");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\Ostrel\\Software\\Round", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "3", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(RegQueryValueExA(key, "6", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);
}

TEST_F(PersistStorageTest, EmptyTextTakesALengthOfZeroAndReadsBackEmpty)
{
    CSample saved;
    saved.mText = "";
    {
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        saved.Save(storage);
    }
    EXPECT_EQ(IniValue(mIni, "4"), "0");
    EXPECT_EQ(IniValue(mIni, "5"), "");
    CSample loaded;
    CRegistryPersistStorage storage("Settings", mIni.c_str());
    EXPECT_TRUE(UPersistUtils::LoadWhole(storage, loaded));
    EXPECT_EQ(loaded.mText, "");
}

TEST_F(PersistStorageTest, IniKeepsTextsItsLinesWouldChange)
{
    // A file name may hold anything but a NUL; the section must stay whole and give each back.
    const char* const texts[] = {
        "/in/a\n[Other]\nb.avi", "/in/a\r\n5=x", " lead", "trail\t", "\"quoted\"", "'single'",
        "back\\slash\nbreak",    "C:\\new",      "\\",    "\"",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        CSample saved;
        saved.mText = text;
        {
            CRegistryPersistStorage storage("Settings", mIni.c_str());
            saved.Save(storage);
        }
        EXPECT_EQ(IniValue(mIni, "4"), std::to_string(std::strlen(text)));
        CSample loaded;
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        ASSERT_TRUE(UPersistUtils::LoadWhole(storage, loaded));
        loaded.ExpectSame(saved);
    }
    // A text the file holds as it is stays as it is, backslashes included.
    EXPECT_EQ(IniValue(mIni, "5"), "\"");
    CSample plain;
    plain.mText = "C:\\new";
    {
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        plain.Save(storage);
    }
    EXPECT_NE(Text(mIni).find("\n5=C:\\new\n"), std::string::npos);
}

TEST_F(PersistStorageTest, DamagedOrCutSectionLoadsNothing)
{
    CSample saved;
    saved.Change();
    {
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        saved.Save(storage);
    }
    const std::string whole = Text(mIni);
    struct SDamage
    {
        const char* what;
        std::string text;
    };
    const size_t cut = whole.find("9=");
    ASSERT_NE(cut, std::string::npos);
    std::string renamed = whole;
    renamed.replace(whole.find("\n4="), 3, "\n4x=");
    std::string huge = whole;
    huge.replace(whole.find("\n4=") + 3, whole.find('\n', whole.find("\n4=") + 1) - whole.find("\n4=") - 3,
                 "4294967295");
    const SDamage damages[] = {
        {"cut short", whole.substr(0, cut) + "Has Data=1\n"},
        {"a key renamed", renamed},
        {"a text length beyond any text", huge},
    };
    for (const SDamage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        std::ofstream(mIni, std::ios::binary) << damage.text;
        CSample loaded;
        CLoadCounter counter;
        loaded.AddListener(&counter);
        CRegistryPersistStorage storage("Settings", mIni.c_str());
        EXPECT_TRUE(storage.HasData());
        EXPECT_FALSE(UPersistUtils::LoadWhole(storage, loaded));
        EXPECT_EQ(counter.mLoads, 0);
        loaded.ExpectSame(CSample());
        loaded.RemoveListener(&counter);
    }
}

TEST_F(PersistStorageTest, DefaultFileIsSavedPerUserAndLoadedBack)
{
    CSample saved;
    saved.Change();
    EXPECT_TRUE(UPersistStorage::DefaultSave(saved, "Sample.ini"));
    const std::string file = DefaultFile("Sample.ini");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(IniValue(file, "Has Data"), "1");
    EXPECT_FALSE(fs::exists((UDirectoryUtils::GetAppDirectory() + "Sample.ini").Str()));

    CSample loaded;
    CLoadCounter counter;
    loaded.AddListener(&counter);
    EXPECT_TRUE(UPersistStorage::DefaultLoad(loaded, "Sample.ini"));
    EXPECT_EQ(counter.mLoads, 1);
    loaded.ExpectSame(saved);
    loaded.RemoveListener(&counter);
    EXPECT_EQ(CRegistry("Crash Guard", "Running").GetValue(7), 0u);

    // Without "Has Data" nothing is loaded.
    WritePrivateProfileStringA("Settings", "Has Data", nullptr, file.c_str());
    CSample untouched;
    EXPECT_FALSE(UPersistStorage::DefaultLoad(untouched, "Sample.ini"));
    untouched.ExpectSame(CSample());
    EXPECT_FALSE(UPersistStorage::DefaultLoad(untouched, "Missing.ini"));
}

TEST_F(PersistStorageTest, RunKilledInsideTheDefaultLoadSkipsTheSettingsOnce)
{
    CSample saved;
    saved.Change();
    UPersistStorage::DefaultSave(saved, "Sample.ini");

    // A loaded object whose listener kills the process halfway through the load.
    class CKiller : public CListener
    {
    public:
        bool Respond(LONG, CBroadcaster*, LONG_PTR, LONG_PTR) override
        {
            ::raise(SIGKILL);
            return true;
        }
    };
    const pid_t child = ::fork();
    if (child == 0)
    {
        CSample victim;
        CKiller killer;
        victim.AddListener(&killer);
        UPersistStorage::DefaultLoad(victim, "Sample.ini");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(CRegistry("Crash Guard", "Running").GetValue(0), 1u);

    CSample skipped;
    EXPECT_FALSE(UPersistStorage::DefaultLoad(skipped, "Sample.ini"));
    skipped.ExpectSame(CSample());
    EXPECT_EQ(CRegistry("Crash Guard", "Running").GetValue(7), 0u);
    CSample loaded;
    EXPECT_TRUE(UPersistStorage::DefaultLoad(loaded, "Sample.ini"));
    loaded.ExpectSame(saved);
}

TEST_F(PersistStorageTest, NestedGuardsAnswerTheOuterFlag)
{
    CRegistry flag("Crash Guard", "Running");
    flag.SetValue(1);
    EXPECT_FALSE(StCrashGuard::CrashedLastTime());
    {
        StCrashGuard outer;
        EXPECT_TRUE(outer.Crashed());
        EXPECT_EQ(StCrashGuard::sGuard, &outer);
        {
            StCrashGuard inner;
            EXPECT_TRUE(inner.Crashed());
            StCrashGuard copy(inner);
            EXPECT_TRUE(copy.Crashed());
        }
        // The inner guard cleared the flag although the outer one lives; the copy touched nothing.
        EXPECT_EQ(flag.GetValue(7), 0u);
        EXPECT_TRUE(StCrashGuard::CrashedLastTime());
        StCrashGuard second;
        EXPECT_FALSE(second.Crashed());
        EXPECT_TRUE(StCrashGuard::CrashedLastTime());
    }
    EXPECT_EQ(StCrashGuard::sGuard, nullptr);
    EXPECT_FALSE(StCrashGuard::CrashedLastTime());
    EXPECT_EQ(flag.GetValue(7), 0u);
}

TEST_F(PersistStorageTest, ObjectFileIsTheBareStreamAndReplacedWhole)
{
    const std::string path = mHome + "/object.bin";
    CSample saved;
    saved.Change();
    ASSERT_TRUE(UPersistUtils::Save(path.c_str(), saved));
    CPersistStorage stream;
    saved.Save(stream);
    ULONG size = 0;
    const unsigned char* bytes = stream.GetData(size);
    EXPECT_EQ(Text(path), std::string(reinterpret_cast<const char*>(bytes), size));

    CSample loaded;
    EXPECT_TRUE(UPersistUtils::Load(path.c_str(), loaded));
    loaded.ExpectSame(saved);

    // A missing file, or one cut short, loads nothing and leaves the object as it was.
    CSample untouched;
    CLoadCounter counter;
    untouched.AddListener(&counter);
    EXPECT_FALSE(UPersistUtils::Load((mHome + "/none.bin").c_str(), untouched));
    std::ofstream(mHome + "/cut.bin", std::ios::binary) << Text(path).substr(0, size - 3);
    EXPECT_FALSE(UPersistUtils::Load((mHome + "/cut.bin").c_str(), untouched));
    EXPECT_EQ(counter.mLoads, 0);
    untouched.ExpectSame(CSample());
    untouched.RemoveListener(&counter);

    // A save that cannot be completed leaves what was there and no temporary file.
    fs::create_directories(mHome + "/folder/inside");
    EXPECT_FALSE(UPersistUtils::Save((mHome + "/folder").c_str(), saved));
    EXPECT_TRUE(fs::exists(mHome + "/folder/inside"));
    EXPECT_FALSE(UPersistUtils::Save((mHome + "/no/such/folder.bin").c_str(), saved));
    for (const auto& entry : fs::directory_iterator(mHome))
        EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos);
}

TEST_F(PersistStorageTest, ObjectFileSaveThatFailsHalfwayLeavesTheOldFile)
{
    const std::string path = mHome + "/object.bin";
    CSample small;
    ASSERT_TRUE(UPersistUtils::Save(path.c_str(), small));
    const std::string before = Text(path);
    // A process that may write no file beyond 64 KiB fails in the middle of writing a larger object.
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CSample large;
        large.mBlock.Allocate(1 << 20, false);
        std::memset(large.mBlock.GetBuffer(), 'x', large.mBlock.GetSize());
        ::_exit(UPersistUtils::Save(path.c_str(), large) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report its failure";
    EXPECT_EQ(Text(path), before);
    CSample loaded;
    EXPECT_TRUE(UPersistUtils::Load(path.c_str(), loaded));
    for (const auto& entry : fs::directory_iterator(mHome))
        EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos);
}

TEST_F(PersistStorageTest, ObjectFileSaveTakesANameNotLeftBehind)
{
    // Temporary files left by an earlier process of this id, one as a link to a file of someone else's.
    const std::string path = mHome + "/object.bin";
    const std::string other = mHome + "/other.bin";
    std::ofstream(other) << "not ours";
    const std::string stem = path + ".saving-" + std::to_string(::getpid()) + "-";
    fs::create_symlink(other, stem + "0");
    for (int i = 1; i < 64; ++i)
        std::ofstream(stem + std::to_string(i)) << "left";
    CSample saved;
    saved.Change();
    ASSERT_TRUE(UPersistUtils::Save(path.c_str(), saved));
    EXPECT_EQ(Text(other), "not ours");
    CSample loaded;
    EXPECT_TRUE(UPersistUtils::Load(path.c_str(), loaded));
    loaded.ExpectSame(saved);
}

TEST_F(PersistStorageTest, PromptedFileHoldsTheSettingsSection)
{
    const std::string path = mHome + "/picked.set";
    SPromptAnswer chosen;
    chosen.result = IDOK;
    chosen.paths = {path};
    QueuePromptAnswer(EPromptKind::SaveFile, chosen);
    CSample saved;
    saved.Change();
    EXPECT_TRUE(UPersistStorage::PromptSave(saved, "set", "Settings "));
    ASSERT_FALSE(GetPromptLog().empty());
    EXPECT_EQ(GetPromptLog().back().filter, "Settings (*.set)|*.set");
    EXPECT_EQ(IniValue(path, "3"), "-7");

    QueuePromptAnswer(EPromptKind::OpenFile, chosen);
    CSample loaded;
    EXPECT_TRUE(UPersistStorage::PromptLoad(loaded, "set", "Settings "));
    loaded.ExpectSame(saved);

    SPromptAnswer cancelled;
    cancelled.result = IDCANCEL;
    QueuePromptAnswer(EPromptKind::OpenFile, cancelled);
    CSample untouched;
    EXPECT_FALSE(UPersistStorage::PromptLoad(untouched, "set", "Settings "));
    untouched.ExpectSame(CSample());
    // A picked file without the section loads nothing.
    std::ofstream(mHome + "/other.set") << "[Other]\nx=1\n";
    chosen.paths = {mHome + "/other.set"};
    QueuePromptAnswer(EPromptKind::OpenFile, chosen);
    EXPECT_FALSE(UPersistStorage::PromptLoad(untouched, "set", "Settings "));
    untouched.ExpectSame(CSample());
    EXPECT_EQ(ClearPromptResponder(), 0u);
}

TEST_F(PersistStorageTest, StreamTextLongerThanTheStreamGivesUp)
{
    // A storage that says it holds more than any string can: a length beyond that is refused too.
    class CHugeStorage : public CPersistStorage
    {
    public:
        unsigned char* GetData(ULONG& size) override
        {
            size = 0xFFFFFFFF;
            return &mByte;
        }
        void Load(ULONG& v) override { v = 0x80000000u; }
        using CPersistStorage::Load;
        unsigned char mByte = 0;
    } huge;
    CString cut = "old";
    EXPECT_FALSE(UPersistUtils::Load(huge, cut));
    EXPECT_EQ(cut, "");

    CPersistStorage stream;
    stream.Save(static_cast<ULONG>(1000000));
    stream.Save(static_cast<LONG>(9));
    CString text = "old";
    EXPECT_FALSE(UPersistUtils::Load(stream, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(stream.IsLoadComplete());
    LONG next = 5;
    stream.Load(next);
    EXPECT_EQ(next, 0);
}
