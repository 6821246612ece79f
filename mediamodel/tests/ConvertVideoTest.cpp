#include "ModelStream.h"
#include "TempHome.h"

#include "mediamodel/mediamodel.h"

#include "corekit/PersistStorage.h"
#include "uikit/CrashGuard.h"
#include "uikit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "uikit/Registry.h"
#include "uikit/RegistryPersistStorage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using Codes = std::vector<std::string>;

namespace
{
// Runs the settings probe in a process of its own: its output, and whether it ended on its own.
struct SProbeRun
{
    std::string output;
    bool exited = false;
    bool killed = false;
};

SProbeRun RunProbe(const char* mode)
{
    SProbeRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(FELDANA_SETTINGS_PROBE, FELDANA_SETTINGS_PROBE, mode, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(out[0], buffer, sizeof(buffer))) > 0)
        run.output.append(buffer, static_cast<size_t>(count));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

class SettingsFileTest : public CTempHomeTest
{
};
} // namespace

TEST(PersistFileTest, ReplaceExtensionNotifiesOnlyAChange)
{
    CPersistFile file;
    CNotifyLog log;
    log.Watch(file);
    file.ReplaceExtension("wmv");
    EXPECT_EQ(file.GetFilePath(), "");
    file.SetFilePath("/v/clip.avi");
    file.ReplaceExtension("wmv");
    EXPECT_EQ(file.GetFilePath(), "/v/clip.wmv");
    file.ReplaceExtension(".wmv");
    file.ReplaceExtension("");
    EXPECT_EQ(file.GetFilePath(), "/v/clip");
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"pssg", "pssg", "pssg"}));

    file.SetFilePath("/v/clip.avi");
    EXPECT_EQ(file.GetFileNameOnly(), "clip.avi");
    EXPECT_EQ(file.GetPathOnly(), "/v");
    file.SetFilePath("clip.avi");
    EXPECT_EQ(file.GetFileNameOnly(), "clip.avi");
    EXPECT_EQ(file.GetPathOnly(), "clip.avi");
}

TEST(ConvertVideoTest, StreamIsTheFieldTablesOfEveryMember)
{
    CConvertVideo job;
    EXPECT_EQ(SavedBytes(job), ExpectedStream(job, kDefaultConvertValues).Bytes());
    ApplyValues(job, kChangedConvertValues);
    EXPECT_EQ(SavedBytes(job), ExpectedStream(job, kChangedConvertValues).Bytes());
    // The document and its output type's two views are one object each.
    EXPECT_EQ(&job.GetVideoType(), static_cast<CVideoType*>(&job.GetAudioType()));
}

TEST(ConvertVideoTest, LoadRestoresEveryFieldAndTellsEachMemberThenTheJob)
{
    CConvertVideo saved;
    ApplyValues(saved, kChangedConvertValues);
    const std::vector<unsigned char> bytes = SavedBytes(saved);

    CConvertVideo loaded;
    CNotifyLog log;
    log.Watch(loaded);
    log.Watch(loaded.GetVideoType());
    log.Watch(loaded.GetVideoType().GetAudioCodec());
    log.Watch(loaded.GetOutputFile());
    log.Watch(loaded.GetInputFile());
    log.Watch(loaded.GetVideoInput());
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(SavedBytes(loaded), bytes);
    EXPECT_EQ(Dump(loaded), Dump(saved));
    // Members are loaded in stored order, each telling its listeners, and the job last.
    const std::vector<CBroadcaster*> order = {&loaded.GetVideoType().GetAudioCodec(),
                                              &loaded.GetVideoType(),
                                              &loaded.GetOutputFile(),
                                              &loaded.GetInputFile(),
                                              &loaded.GetVideoInput(),
                                              &loaded};
    EXPECT_EQ(log.mSenders, order);
    for (LONG code : log.mCodes)
        EXPECT_EQ(code, NotifyObjectLoaded);
}

TEST(ConvertVideoTest, AssignmentCopiesFieldsWithoutNotifyingOrSharing)
{
    CConvertVideo source;
    ApplyValues(source, kChangedConvertValues);
    CConvertVideo copy;
    CNotifyLog log;
    log.Watch(copy);
    log.Watch(copy.GetOutputFile());
    log.Watch(copy.GetVideoType().GetVideoOutput());
    copy = source;
    EXPECT_TRUE(log.mCodes.empty());
    EXPECT_EQ(Dump(copy), Dump(source));
    EXPECT_NE(copy.GetObjectId(), source.GetObjectId());
    EXPECT_EQ(copy.GetOutputFile().GetListenerCount(), 1);
    EXPECT_EQ(source.GetOutputFile().GetListenerCount(), 0);

    CConvertVideo constructed(source);
    EXPECT_EQ(Dump(constructed), Dump(source));
    std::unique_ptr<CPersistObject> clone(source.Clone());
    ASSERT_EQ(clone->GetObjectType(), PersistTypeConvertVideo);
    EXPECT_EQ(Dump(*static_cast<CConvertVideo*>(clone.get())), Dump(source));
}

TEST(ConvertVideoTest, ValuesTheSettersForbidLoadAsStored)
{
    // A hand-edited file: a width under 32, a quality over 100, a negative frame rate, unknown numbers.
    CConvertVideo job;
    SConvertValues values = kChangedConvertValues;
    values.outWidth = 0;
    values.outHeight = 7;
    values.videoCodecQuality = 250;
    values.outFrameRate = -29.97;
    values.outputSplitter = 123456;
    values.outScaling = -4;
    values.inWidth = 0;
    values.inAspect = 0.0;
    CConvertVideo loaded;
    ASSERT_TRUE(LoadBytes(loaded, ExpectedStream(job, values).Bytes()));
    const CVideoOutput& output = loaded.GetVideoType().GetVideoOutput();
    EXPECT_EQ(output.GetWidth(), 0);
    EXPECT_EQ(output.GetHeight(), 7);
    EXPECT_EQ(output.GetFrameRate(), -29.97);
    EXPECT_EQ(loaded.GetVideoType().GetVideoCodec().GetQuality(), 250);
    EXPECT_EQ(loaded.GetVideoType().GetSplitterType(), 123456);
    // The setters go on working from them, and no aspect ratio is computed from a zero size.
    CVideoInfo& video = loaded.GetVideoInput().GetVideoInfo();
    EXPECT_TRUE(video.SetHeight(0));
    EXPECT_EQ(video.GetAspectRatio(), 0.0);
    loaded.GetVideoType().GetVideoOutput().ShortCut(DiscTypeDvd, TvTypePal, 3);
    EXPECT_EQ(output.GetWidth(), 720);
    EXPECT_EQ(output.GetFrameRate(), 25.0);
}

TEST(ConvertVideoTest, CutStreamLoadsZerosAndReportsIt)
{
    CConvertVideo saved;
    ApplyValues(saved, kChangedConvertValues);
    std::vector<unsigned char> bytes = SavedBytes(saved);
    bytes.resize(bytes.size() - 9);
    CConvertVideo loaded;
    EXPECT_FALSE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetVideoInput().GetVideoInfo().GetFrameRate(), 0.0);
}

TEST_F(SettingsFileTest, DocumentSavedToTheSettingsFileLoadsInTheNextProcess)
{
    CConvertVideo saved;
    ApplyValues(saved, kChangedConvertValues);
    ASSERT_TRUE(UPersistStorage::DefaultSave(saved, "Feldana.ini"));
    const SProbeRun run = RunProbe("load");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.output, "loaded\n" + Dump(saved));

    // In this process too.
    CConvertVideo loaded;
    EXPECT_TRUE(UPersistStorage::DefaultLoad(loaded, "Feldana.ini"));
    EXPECT_EQ(Dump(loaded), Dump(saved));
}

TEST_F(SettingsFileTest, ProcessKilledInsideTheLoadMakesTheNextRunSkipTheSettingsOnce)
{
    CConvertVideo saved;
    ApplyValues(saved, kChangedConvertValues);
    ASSERT_TRUE(UPersistStorage::DefaultSave(saved, "Feldana.ini"));
    EXPECT_TRUE(RunProbe("load-and-die").killed);
    EXPECT_EQ(CRegistry("Crash Guard", "Running").GetValue(0), 1u);

    const CConvertVideo fresh;
    EXPECT_EQ(RunProbe("load").output, "not loaded\n" + Dump(fresh));
    EXPECT_EQ(RunProbe("load").output, "loaded\n" + Dump(saved));
}

TEST_F(SettingsFileTest, DocumentRoundTripsThroughTheRegistry)
{
    CConvertVideo saved;
    ApplyValues(saved, kChangedConvertValues);
    {
        CRegistryPersistStorage storage("Document", nullptr);
        saved.Save(storage);
    }
    CConvertVideo loaded;
    CRegistryPersistStorage storage("Document", nullptr);
    ASSERT_TRUE(storage.HasData());
    EXPECT_TRUE(UPersistUtils::LoadWhole(storage, loaded));
    EXPECT_EQ(Dump(loaded), Dump(saved));
}
