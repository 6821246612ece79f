// Batches, capture and screen recording, slide shows and media-file records.

#include "ModelStream.h"

#include "mediamodel/mediamodel.h"

#include <gtest/gtest.h>

#include <memory>

using Codes = std::vector<std::string>;

namespace
{
CAudioReader* Item(const char* input)
{
    auto* item = new CAudioReader;
    item->GetInputFile().SetFilePath(input);
    return item;
}

std::vector<std::string> InputPaths(const CMediaBatch& batch)
{
    std::vector<std::string> paths;
    for (int i = 0; i < batch.GetFileCount(); ++i)
        paths.push_back(static_cast<const char*>(batch.GetFile(i)->GetInputFile().GetFilePath()));
    return paths;
}

CSlideInfo* Slide(double duration)
{
    auto* slide = new CSlideInfo;
    slide->SetDuration(duration);
    return slide;
}
} // namespace

TEST(MediaBatchTest, LoadReplacesTheItemsWithTheStoredOnesInOrder)
{
    CVideoBatch stored;
    for (const char* input : {"/m/1.avi", "/m/2.avi", "/m/3.avi"})
        stored.AddFile(Item(input));
    const std::vector<unsigned char> bytes = SavedBytes(stored);

    CVideoBatch batch;
    batch.AddFile(Item("/old/a.avi"));
    batch.AddFile(Item("/old/b.avi"));
    CNotifyLog log;
    log.Watch(*batch.GetFiles());
    ASSERT_TRUE(LoadBytes(batch, bytes));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"lisv", "lisv", "lisu", "lisu", "lisu", "loaded"}));
    EXPECT_EQ(InputPaths(batch), (std::vector<std::string>{"/m/1.avi", "/m/2.avi", "/m/3.avi"}));
    EXPECT_EQ(batch.GetFile(-1), nullptr);
    EXPECT_EQ(batch.GetFile(3), nullptr);

    // Assignment gives copies of the items, not the items.
    CVideoBatch copy;
    copy = batch;
    ASSERT_EQ(copy.GetFileCount(), 3);
    EXPECT_NE(copy.GetFile(0), batch.GetFile(0));
    EXPECT_EQ(InputPaths(copy), InputPaths(batch));
}

TEST(MediaBatchTest, NullAndHeldItemsAreRefused)
{
    CMediaBatch batch;
    CAudioReader* item = Item("/m/a.wav");
    CNotifyLog log;
    log.Watch(*batch.GetFiles());
    EXPECT_TRUE(batch.AddFile(item));
    EXPECT_FALSE(batch.AddFile(item));
    EXPECT_FALSE(batch.AddFile(nullptr));
    EXPECT_EQ(batch.GetFileCount(), 1);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"lisu"}));
    // A removed item is the caller's again.
    batch.RemoveFile(item);
    EXPECT_EQ(batch.GetFileIndex(item), -1);
    delete item;
}

TEST(MediaBatchTest, StoredItemsOfAnotherClassAreDropped)
{
    // A damaged stream may name any class for an item; only batch items stay.
    CMediaBatch stored;
    stored.GetFiles()->Add(new CSlideInfo);
    stored.AddFile(Item("/m/kept.wav"));
    CMediaBatch loaded;
    ASSERT_TRUE(LoadBytes(loaded, SavedBytes(stored)));
    EXPECT_EQ(InputPaths(loaded), (std::vector<std::string>{"/m/kept.wav"}));
}

TEST(MediaBatchTest, ItemOutputPathJoinsFolderAndNameWithOneSlash)
{
    struct SCase
    {
        const char* folder;
        const char* name;
        const char* path;
    };
    const SCase cases[] = {
        {"/out/", "a.mp3", "/out/a.mp3"},
        {"/out", "a.mp3", "/out/a.mp3"},
        {"", "a.mp3", "a.mp3"},
    };
    for (const SCase& c : cases)
    {
        CAudioBatch batch;
        batch.GetOutputFile().SetFilePath(c.folder);
        CAudioReader* item = Item("/in/a.wav");
        item->GetOutputFile().SetFilePath(c.name);
        batch.AddFile(item);
        EXPECT_EQ(batch.GetItemOutputPath(*item), c.path) << c.folder;
    }
}

TEST(ScreenRecorderSettingTest, HotKeysOutsideTheThreeAreNull)
{
    CScreenRecorderSetting setting;
    EXPECT_NE(setting.GetHotKey(0), nullptr);
    EXPECT_NE(setting.GetHotKey(2), nullptr);
    EXPECT_EQ(setting.GetHotKey(-1), nullptr);
    EXPECT_EQ(setting.GetHotKey(3), nullptr);
}

TEST(SlideShowTest, AutoDurationNeedsASoundTrack)
{
    CSlideShow show;
    CNotifyLog log;
    log.Watch(show);
    EXPECT_FALSE(show.SetAutoDuration(true));
    EXPECT_FALSE(show.GetAutoDuration());
    show.GetInputFile().SetFilePath("/s/track.wav");
    EXPECT_TRUE(show.SetAutoDuration(true));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"slsh"}));
    EXPECT_EQ(NotifySlideShowAutoDuration, PersistTypeSlideShow);
}

TEST(SlideShowTest, SlideDurationAboveAThirtiethReachesEverySlide)
{
    CSlideShow show;
    for (int i = 0; i < 3; ++i)
        show.AddSlide(Slide(9.0));
    CNotifyLog log;
    log.Watch(show);
    for (int i = 0; i < 3; ++i)
        log.Watch(*show.GetSlide(i));
    EXPECT_FALSE(show.SetSlideDuration(0.02));
    EXPECT_FALSE(show.SetSlideDuration(1.0 / 30.0));
    EXPECT_EQ(show.GetSlideDuration(), 3.0);
    EXPECT_TRUE(log.mCodes.empty());
    EXPECT_TRUE(show.SetSlideDuration(2.0));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"slsi", "slie", "slie", "slie"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(show.GetSlide(i)->GetDuration(), 2.0);
}

TEST(SlideShowTest, AddSlideAtTakesTheShowsDurationAndAddSlideKeepsTheSlides)
{
    CSlideShow show;
    show.SetSlideDuration(4.0);
    CSlideInfo* first = Slide(10.0);
    CSlideInfo* second = Slide(10.0);
    CNotifyLog log;
    log.Watch(show.GetSlides());
    EXPECT_TRUE(show.AddSlide(first));
    EXPECT_TRUE(show.AddSlideAt(second, 0));
    EXPECT_EQ(first->GetDuration(), 10.0);
    EXPECT_EQ(second->GetDuration(), 4.0);
    EXPECT_EQ(show.GetSlideIndex(second), 0);
    // Null, and a slide the show holds, are refused without a change.
    EXPECT_FALSE(show.AddSlideAt(nullptr, 0));
    EXPECT_FALSE(show.AddSlideAt(first, 5));
    EXPECT_FALSE(show.AddSlide(second));
    EXPECT_EQ(first->GetDuration(), 10.0);
    EXPECT_EQ(show.GetSlideCount(), 2);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"lisu", "lisu"}));
    EXPECT_EQ(show.GetSlide(2), nullptr);
}

TEST(SlideShowTest, AutoDurationIsNeitherStoredNorAssigned)
{
    CSlideShow show;
    show.GetInputFile().SetFilePath("/s/track.wav");
    show.SetAutoDuration(true);
    CSlideShow off;
    ASSERT_TRUE(LoadBytes(off, SavedBytes(show)));
    EXPECT_FALSE(off.GetAutoDuration());
    off = show;
    EXPECT_FALSE(off.GetAutoDuration());
    std::unique_ptr<CPersistObject> clone(show.Clone());
    EXPECT_FALSE(static_cast<CSlideShow*>(clone.get())->GetAutoDuration());
    CSlideShow copied(show);
    EXPECT_TRUE(copied.GetAutoDuration());
    // A loaded show keeps the flag it had.
    ASSERT_TRUE(LoadBytes(show, SavedBytes(off)));
    EXPECT_TRUE(show.GetAutoDuration());
}

TEST(ConversionMediaFileTest, TargetFollowsThePathUntilItHasAName)
{
    CConversionMediaFile file;
    CNotifyLog log;
    log.Watch(file);
    file.SetFilePath("/in/my.song.wav");
    EXPECT_EQ(file.GetTargetFile(), "my");
    file.SetExtension("mp3");
    EXPECT_EQ(file.GetTargetFile(), "my.mp3");
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"mdfm", "cvmh", "cvmg", "cvmh"}));
    file.SetExtension("");
    EXPECT_EQ(file.GetTargetFile(), "my");
    log.mCodes.clear();
    file.SetFilePath("/in/other.wav");
    EXPECT_EQ(file.GetTargetFile(), "my");
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"mdfm"}));
    EXPECT_EQ(file.GetFileNameOnly(), "other.wav");

    CConversionVideoFile video;
    video.SetFrameRate(25.0);
    EXPECT_TRUE(video.SetFrameRate(-1.0));
    EXPECT_EQ(video.GetFrameRate(), 0.0);
}
