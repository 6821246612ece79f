// The flat writer settings: the container's dependent values, the size and DV rules, the file lists.

#include "ModelStream.h"

#include "mediamodel/mediamodel.h"

#include <gtest/gtest.h>

using Codes = std::vector<std::string>;

TEST(AudioWriterSettingTest, ContainerSetsItsAudioTypeAndExtension)
{
    struct SCase
    {
        LONG splitter;
        Codes codes;
        LONG audioType;
        const char* extension;
    };
    const SCase cases[] = {
        {SplitterTypeMpeg1, {"awst", "awsu"}, AudioTypeMp3, "mp3"},
        {SplitterTypeWindowsMedia, {"awst", "awsu"}, AudioTypeWindowsMedia, "wma"},
        {SplitterTypeAvi, {"awst"}, AudioTypePcm, "avi"},
        {SplitterTypeQuickTime, {"awst"}, AudioTypePcm, "mov"},
        {SplitterTypeMpeg2, {"awst"}, AudioTypePcm, ""},
    };
    for (const SCase& c : cases)
    {
        CAudioWriterSetting setting;
        CNotifyLog log;
        log.Watch(setting);
        EXPECT_TRUE(setting.SetSplitterType(c.splitter));
        EXPECT_EQ(CodeTexts(log.mCodes), c.codes) << c.splitter;
        EXPECT_EQ(setting.GetAudioType(), c.audioType);
        EXPECT_EQ(setting.GetFileExtension(), c.extension);
    }
    // Back to WAV: PCM again.
    CAudioWriterSetting setting;
    setting.SetSplitterType(SplitterTypeMpeg1);
    setting.SetSplitterType(SplitterTypeWav);
    EXPECT_EQ(setting.GetAudioType(), AudioTypePcm);
}

TEST(AudioCaptureSettingTest, ContainerReplacesThePathsExtension)
{
    struct SCase
    {
        const char* path;
        LONG splitter;
        const char* result;
    };
    const SCase cases[] = {
        {"/rec/take.wav", SplitterTypeWindowsMedia, "/rec/take.wma"},
        {"/rec/take.wav", 7, "/rec/take"},
        // A path without an extension gets the container's.
        {"/rec/take", SplitterTypeWindowsMedia, "/rec/take.wma"},
        {"/rec.old/take", SplitterTypeMpeg1, "/rec.old/take.mp3"},
        {"/rec.old/take", SplitterTypeMpeg2, "/rec.old/take"},
        {"/rec/.take", SplitterTypeAvi, "/rec/.take.avi"},
        {"/rec/a.b.wav", SplitterTypeAvi, "/rec/a.b.avi"},
        // Nothing to name: an empty path, a folder.
        {"", SplitterTypeWindowsMedia, ""},
        {"/rec/", SplitterTypeWindowsMedia, "/rec/"},
    };
    for (const SCase& c : cases)
    {
        CAudioCaptureSetting setting;
        setting.SetFilePath(c.path);
        setting.SetSplitterType(c.splitter);
        EXPECT_EQ(setting.GetFilePath(), c.result) << c.path << " " << c.splitter;
    }
    // The audio type follows first, then the path.
    CAudioCaptureSetting setting;
    setting.SetFilePath("/rec/take.wav");
    CNotifyLog log;
    log.Watch(setting);
    setting.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(setting.GetAudioType(), AudioTypeWindowsMedia);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"awst", "awsu", "awsw"}));
}

TEST(AudioCaptureSettingTest, MuteInputChangesOnce)
{
    CAudioCaptureSetting setting;
    CNotifyLog log;
    log.Watch(setting);
    EXPECT_TRUE(setting.SetMuteInput(false));
    EXPECT_FALSE(setting.SetMuteInput(false));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"acas"}));
}

TEST(ConverterSettingTest, PathNamesAFolder)
{
    struct SCase
    {
        const char* path;
        const char* folder;
    };
    const SCase cases[] = {{"/out", "/out/"}, {"/out/", "/out/"}, {"", ""}};
    for (const SCase& c : cases)
    {
        CAudioConverterSetting audio;
        audio.SetFilePath(c.path);
        EXPECT_EQ(audio.GetFilePath(), c.folder);
        CBatchVideoConverterSetting video;
        video.SetFilePath(c.path);
        EXPECT_EQ(video.GetFilePath(), c.folder);
        // The folder keeps its name when the container changes.
        video.SetSplitterType(SplitterTypeWindowsMedia);
        EXPECT_EQ(video.GetFilePath(), c.folder);
    }
}

TEST(ConverterSettingTest, FilesTakeTheContainersExtension)
{
    CBatchVideoConverterSetting setting;
    setting.SetSplitterType(SplitterTypeWindowsMedia);
    auto* file = new CConversionVideoFile;
    file->SetFilePath("/in/clip.avi");
    // The extension is set before the list tells of the addition.
    struct CCheck : public CListener
    {
        CConversionVideoFile* file = nullptr;
        CString extensionSeen;
        bool Respond(LONG code, CBroadcaster*, LONG_PTR, LONG_PTR) override
        {
            if (code == NotifyListItemAdded)
                extensionSeen = file->GetExtension();
            return true;
        }
    } check;
    check.file = file;
    setting.GetFiles()->AddListener(&check);
    EXPECT_TRUE(setting.AddFile(file));
    EXPECT_EQ(check.extensionSeen, "wmv");
    EXPECT_FALSE(setting.AddFile(file));
    EXPECT_FALSE(setting.AddFile(nullptr));
    EXPECT_EQ(setting.GetFileCount(), 1);
    setting.GetFiles()->RemoveListener(&check);
    setting.SetSplitterType(SplitterTypeAvi);
    EXPECT_EQ(file->GetExtension(), "avi");
    EXPECT_EQ(file->GetTargetFile(), "clip.avi");

    CAudioConverterSetting audio;
    auto* song = new CConversionMediaFile;
    song->SetFilePath("/in/song.wav");
    audio.AddFile(song);
    EXPECT_EQ(song->GetTargetFile(), "song.wav");
    audio.SetSplitterType(SplitterTypeMpeg1);
    EXPECT_EQ(song->GetTargetFile(), "song.mp3");
    EXPECT_EQ(audio.GetAudioType(), AudioTypeMp3);
    EXPECT_EQ(audio.GetFile(1), nullptr);

    // Assigned from a plain video writer setting, the batch keeps its files.
    CVideoWriterSetting plain;
    plain.SetWidth(640);
    setting = plain;
    EXPECT_EQ(setting.GetWidth(), 640);
    EXPECT_EQ(setting.GetFileCount(), 1);
}

TEST(VideoWriterSettingTest, SizeIsAMultipleOfFourInSixteenBits)
{
    struct SCase
    {
        USHORT set;
        USHORT stored;
    };
    const SCase cases[] = {{0, 32},        {30, 32},       {32, 32},       {321, 324},    {324, 324},
                           {65529, 65532}, {65532, 65532}, {65533, 65532}, {65535, 65532}};
    for (const SCase& c : cases)
    {
        CVideoWriterSetting setting;
        setting.SetWidth(c.set);
        setting.SetHeight(c.set);
        EXPECT_EQ(setting.GetWidth(), c.stored) << c.set;
        EXPECT_EQ(setting.GetHeight(), c.stored) << c.set;
    }
}

TEST(VideoWriterSettingTest, DvSetsItsSizeAndRate)
{
    // A new setting is DV already, with use original on: choosing DV again changes nothing.
    CVideoWriterSetting fresh;
    EXPECT_TRUE(fresh.GetUseOriginal());
    EXPECT_FALSE(fresh.SetVideoType(VideoTypeDv));
    EXPECT_EQ(fresh.GetWidth(), 320);

    struct SCase
    {
        const char* what;
        bool useOriginal;
        double frameRate;
        Codes codes;
        USHORT height;
        double resultRate;
    };
    const SCase cases[] = {
        {"keeping the input", true, 15.0, {"vwrt", "vwrv", "vwru", "vwrw", "vwrx"}, 480, 29.97},
        {"at 25", false, 25.0, {"vwrt", "vwrv", "vwrw"}, 576, 25.0},
        {"at 29.97", false, 29.97, {"vwrt", "vwrv", "vwrw"}, 480, 29.97},
        {"at 15", false, 15.0, {"vwrt", "vwrv", "vwrx", "vwrw"}, 480, 29.97},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CVideoWriterSetting setting;
        setting.SetVideoType(VideoTypeMpeg4);
        setting.SetUseOriginal(c.useOriginal);
        setting.SetFrameRate(c.frameRate);
        CNotifyLog log;
        log.Watch(setting);
        EXPECT_TRUE(setting.SetVideoType(VideoTypeDv));
        EXPECT_EQ(CodeTexts(log.mCodes), c.codes);
        EXPECT_EQ(setting.GetWidth(), 720);
        EXPECT_EQ(setting.GetHeight(), c.height);
        EXPECT_EQ(setting.GetFrameRate(), c.resultRate);
        EXPECT_FALSE(setting.GetUseOriginal());
        // Use original stays off while the video type is DV.
        EXPECT_FALSE(setting.SetUseOriginal(true));
    }
}

TEST(VideoWriterSettingTest, UseOriginalOfTheNewDvSettingTurnsOffWhenSet)
{
    // The table's defaults hold a combination the validator forbids; setting it on corrects it.
    CVideoWriterSetting setting;
    CNotifyLog log;
    log.Watch(setting);
    EXPECT_TRUE(setting.SetUseOriginal(true));
    EXPECT_FALSE(setting.GetUseOriginal());
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"vwru"}));
}

TEST(VideoWriterSettingTest, ContainerChangesTheExtensionButNotTheAudioType)
{
    CVideoWriterSetting setting;
    setting.SetFilePath("/v/clip.avi");
    setting.SetAudioType(AudioTypeMp3);
    setting.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(setting.GetFilePath(), "/v/clip.wmv");
    EXPECT_EQ(setting.GetAudioType(), AudioTypeMp3);
    setting.SetSplitterType(SplitterTypeWav);
    EXPECT_EQ(setting.GetFilePath(), "/v/clip");
    EXPECT_EQ(setting.GetFileExtension(), "");
    setting.SetSplitterType(SplitterTypeAvi);
    EXPECT_EQ(setting.GetFilePath(), "/v/clip.avi");
}

TEST(VideoWriterSettingTest, SettingBlocksAreCopiedByAssignmentAndNotStored)
{
    CVideoWriterSetting setting;
    const unsigned char video[] = {1, 2, 3};
    setting.SetVideoSetting(video, sizeof(video));
    setting.SetAudioSetting(video, 1);
    CVideoWriterSetting copy;
    copy = setting;
    ULONG size = 0;
    const unsigned char* bytes = copy.GetVideoSetting(size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_NE(bytes, setting.GetVideoSetting(size));
    copy.GetAudioSetting(size);
    EXPECT_EQ(size, 1u);
    CVideoWriterSetting loaded;
    ASSERT_TRUE(LoadBytes(loaded, SavedBytes(setting)));
    loaded.GetVideoSetting(size);
    EXPECT_EQ(size, 0u);
}
