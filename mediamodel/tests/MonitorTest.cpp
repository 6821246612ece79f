// The monitors: their worked examples, switching what they watch, and watched objects that go away.

#include "ModelStream.h"

#include "mediamodel/mediamodel.h"

#include <gtest/gtest.h>

#include <memory>

using Codes = std::vector<std::string>;

TEST(VideoWriterMonitorTest, OutputFileFollowsTheContainer)
{
    CVideoType type;
    CPersistFile file;
    file.SetFilePath("/out/a.avi");
    CVideoWriterMonitor2 monitor;
    // Watching the file alone renames nothing.
    monitor.SetFile(&file);
    EXPECT_EQ(file.GetFilePath(), "/out/a.avi");
    type.SetSplitterType(SplitterTypeWindowsMedia);
    monitor.SetMedia(&type);
    EXPECT_EQ(file.GetFilePath(), "/out/a.wmv");

    CNotifyLog log;
    log.Watch(type);
    log.Watch(file);
    type.SetSplitterType(SplitterTypeMpeg2);
    EXPECT_EQ(file.GetFilePath(), "/out/a");
    type.SetSplitterType(SplitterTypeAvi);
    EXPECT_EQ(file.GetFilePath(), "/out/a.avi");
    type.SetSplitterType(SplitterTypeQuickTime);
    EXPECT_EQ(file.GetFilePath(), "/out/a.mov");
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"mdig", "pssg", "mdig", "pssg", "mdig", "pssg"}));
    // The codec's changes and loads are taken and change nothing.
    type.GetVideoCodec().SetVideoType(VideoTypeWindowsMedia);
    EXPECT_EQ(file.GetFilePath(), "/out/a.mov");
}

TEST(VideoWriterMonitorTest, ShouldUseNewSizeByContainerAndInputSize)
{
    struct SCase
    {
        LONG splitter;
        bool keepSize;
        USHORT width;
        USHORT height;
        bool useNew;
    };
    const SCase cases[] = {
        {SplitterTypeWindowsMedia, true, 352, 240, false}, {SplitterTypeWindowsMedia, true, 360, 240, true},
        {SplitterTypeDv, true, 360, 240, false},           {SplitterTypeDv, true, 350, 240, true},
        {SplitterTypeRealVideo, true, 360, 242, true},     {SplitterTypeAvi, true, 351, 239, false},
        {SplitterTypeWindowsMedia, false, 352, 240, true},
    };
    for (const SCase& c : cases)
    {
        CVideoType type;
        type.SetSplitterType(c.splitter);
        type.GetVideoOutput().SetKeepSize(c.keepSize);
        CVideoInput input;
        input.GetVideoInfo().SetWidth(c.width);
        input.GetVideoInfo().SetHeight(c.height);
        CVideoWriterMonitor2 monitor;
        EXPECT_TRUE(monitor.ShouldUseNewSize());
        monitor.SetMedia(&type);
        EXPECT_TRUE(monitor.ShouldUseNewSize());
        monitor.SetVideoInput(&input);
        EXPECT_EQ(monitor.ShouldUseNewSize(), c.useNew) << c.splitter << " " << c.width << "x" << c.height;
    }
}

TEST(AudioWriterMonitorTest, CodecFollowsTheContainer)
{
    struct SCase
    {
        LONG codecType;
        LONG splitter;
        LONG result;
    };
    const SCase cases[] = {
        {AudioTypePcm, SplitterTypeAvi, AudioTypePcm},
        {AudioTypeOggVorbis, SplitterTypeAvi, AudioTypeMp3},
        {AudioTypePcm, SplitterTypeWindowsMedia, AudioTypeWindowsMediaV2},
        {AudioTypePcm, SplitterTypeMpeg1, AudioTypeMp3},
        {AudioTypeMp3, SplitterTypeWav, AudioTypePcm},
        {AudioTypePcm, SplitterTypeOgg, AudioTypeOggVorbis},
        {AudioTypeMp3, SplitterTypeQuickTime, AudioTypeMp3},
    };
    for (const SCase& c : cases)
    {
        CVideoType type;
        type.SetSplitterType(SplitterTypeMpeg2);
        type.GetAudioCodec().SetAudioType(c.codecType);
        CAudioWriterMonitor2 monitor;
        monitor.SetVideoType(&type);
        EXPECT_EQ(type.GetAudioCodec().GetAudioType(), c.codecType);
        type.SetSplitterType(c.splitter);
        EXPECT_EQ(type.GetAudioCodec().GetAudioType(), c.result) << c.codecType << " in " << c.splitter;
    }
    // Watching a type updates at once; another type's container is not followed.
    CVideoType mp3;
    mp3.SetSplitterType(SplitterTypeMpeg1);
    CVideoType other;
    CAudioWriterMonitor2 monitor;
    monitor.SetVideoType(&mp3);
    EXPECT_EQ(mp3.GetAudioCodec().GetAudioType(), AudioTypeMp3);
    other.AddListener(&monitor);
    other.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(mp3.GetAudioCodec().GetAudioType(), AudioTypeMp3);
    other.RemoveListener(&monitor);
}

TEST(FileNameMonitorTest, FileTakesTheExtensionOfItsVariant)
{
    struct SCase
    {
        LONG splitter;
        const char* audio;
        const char* video;
    };
    const SCase cases[] = {
        {SplitterTypeAvi, "/o/a.avi", "/o/a.avi"},   {SplitterTypeMpeg1, "/o/a.mp3", "/o/a.mpg"},
        {SplitterTypeMpeg2, "/o/a.err", "/o/a.mpg"}, {SplitterTypeWindowsMedia, "/o/a.wma", "/o/a.wmv"},
        {SplitterTypeWav, "/o/a.wav", "/o/a.err"},   {SplitterTypeQuickTime, "/o/a.err", "/o/a.err"},
        {SplitterTypeOgg, "/o/a.ogg", "/o/a.err"},   {77, "/o/a.err", "/o/a.err"},
    };
    for (const SCase& c : cases)
    {
        CMediaInfo info;
        CPersistFile audioFile;
        CPersistFile videoFile;
        audioFile.SetFilePath("/o/a.raw");
        videoFile.SetFilePath("/o/a.raw");
        CAudioFileNameMonitor audio;
        CVideoFileNameMonitor video;
        audio.SetMediaInfo(&info);
        audio.SetFile(&audioFile);
        video.SetMediaInfo(&info);
        video.SetFile(&videoFile);
        info.SetSplitterType(c.splitter == SplitterTypeAvi ? SplitterTypeWav : SplitterTypeAvi);
        info.SetSplitterType(c.splitter);
        EXPECT_EQ(audioFile.GetFilePath(), c.audio);
        EXPECT_EQ(videoFile.GetFilePath(), c.video);
    }
    // Without a file name there is nothing to rename; the base knows no container.
    CMediaInfo info;
    CPersistFile folder;
    folder.SetFilePath("/dir/");
    CPersistFile file;
    file.SetFilePath("/dir/a.avi");
    CAudioFileNameMonitor audio;
    audio.SetMediaInfo(&info);
    audio.SetFile(&folder);
    info.SetSplitterType(SplitterTypeWav);
    EXPECT_EQ(folder.GetFilePath(), "/dir/");
    CMediaFileNameMonitor base;
    base.SetMediaInfo(&info);
    base.SetFile(&file);
    base.Update();
    EXPECT_EQ(file.GetFilePath(), "/dir/a.err");
    CAudioFileNameMonitor unwatched;
    EXPECT_EQ(unwatched.GetExtension(), "err");
}

TEST(FileNameMonitorTest, SwitchingTheMediaInfoMovesTheListening)
{
    CMediaInfo first;
    CMediaInfo second;
    CPersistFile file;
    file.SetFilePath("/o/a.avi");
    CVideoFileNameMonitor monitor;
    monitor.SetFile(&file);
    monitor.SetMediaInfo(&first);
    monitor.SetMediaInfo(&first);
    EXPECT_EQ(first.GetListenerCount(), 1);
    monitor.SetMediaInfo(&second);
    EXPECT_EQ(first.GetListenerCount(), 0);
    EXPECT_EQ(second.GetListenerCount(), 1);
    first.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(file.GetFilePath(), "/o/a.avi");
    second.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(file.GetFilePath(), "/o/a.wmv");
    monitor.SetMediaInfo(nullptr);
    EXPECT_EQ(second.GetListenerCount(), 0);
}

TEST(BatchFileNameMonitorTest, ItemsTakeTheirInputNameWithTheBatchsExtension)
{
    CAudioBatch batch;
    CAudioBatchFileNameMonitor monitor;
    monitor.SetBatch(&batch);
    auto* song = new CAudioReader;
    song->GetInputFile().SetFilePath("/m/song.wav");
    batch.AddFile(song);
    EXPECT_EQ(song->GetOutputFile().GetFilePath(), "song.mp3");
    auto* tune = new CAudioReader;
    tune->GetInputFile().SetFilePath("/m/tune.flac");
    batch.AddFile(tune);
    batch.GetVideoType().SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_EQ(song->GetOutputFile().GetFilePath(), "song.wma");
    EXPECT_EQ(tune->GetOutputFile().GetFilePath(), "tune.wma");
    EXPECT_EQ(batch.GetItemOutputPath(*tune), "tune.wma");

    CVideoBatch clips;
    CVideoBatchFileNameMonitor video;
    video.SetBatch(&clips);
    auto* clip = new CAudioReader;
    clip->GetInputFile().SetFilePath("/v/clip.mov");
    clips.AddFile(clip);
    EXPECT_EQ(clip->GetOutputFile().GetFilePath(), "clip.avi");
    clips.GetVideoType().SetSplitterType(SplitterTypeWav);
    EXPECT_EQ(clip->GetOutputFile().GetFilePath(), "clip.err");

    // Switching batches leaves the first alone.
    video.SetBatch(nullptr);
    clips.GetVideoType().SetSplitterType(SplitterTypeAvi);
    EXPECT_EQ(clip->GetOutputFile().GetFilePath(), "clip.err");
    EXPECT_EQ(clips.GetFiles()->GetListenerCount(), 0);
}

namespace
{
// A show with a sound track of the given duration and auto duration on.
void Prepare(CSlideShow& show, double duration, int slides)
{
    show.GetInputFile().SetFilePath("/s/track.wav");
    show.GetVideoInput().CAudioInput::SetDuration(duration);
    for (int i = 0; i < slides; ++i)
        show.AddSlide(new CSlideInfo);
    show.SetAutoDuration(true);
}
} // namespace

TEST(SlideShowMonitorTest, SoundTrackIsSharedAmongTheSlides)
{
    CSlideShow show;
    CSlideShowMonitor monitor;
    monitor.SetSlideShow(&show);
    Prepare(show, 20.0, 4);
    EXPECT_EQ(show.GetSlideDuration(), 5.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(show.GetSlide(i)->GetDuration(), 5.0);
    show.AddSlide(new CSlideInfo);
    EXPECT_EQ(show.GetSlideDuration(), 4.0);
    // Either setter of the sound track's duration is followed.
    show.GetVideoInput().SetDuration(30.0);
    EXPECT_EQ(show.GetSlideDuration(), 6.0);
    show.GetVideoInput().CAudioInput::SetDuration(10.0);
    EXPECT_EQ(show.GetSlideDuration(), 2.0);
    while (show.GetSlideCount() > 0)
    {
        CSlideInfo* slide = show.GetSlide(0);
        show.RemoveSlide(slide);
        delete slide;
    }
    EXPECT_EQ(show.GetSlideDuration(), 3.0);
}

TEST(SlideShowMonitorTest, WithoutAutoDurationTheSlideDurationStays)
{
    CSlideShow show;
    show.SetSlideDuration(7.0);
    CSlideShowMonitor monitor;
    monitor.SetSlideShow(&show);
    show.AddSlide(new CSlideInfo);
    show.AddSlide(new CSlideInfo);
    CSlideInfo* slide = show.GetSlide(0);
    show.RemoveSlide(slide);
    delete slide;
    EXPECT_EQ(show.GetSlideDuration(), 7.0);
}

TEST(SlideShowMonitorTest, EmptySoundTrackTurnsAutoDurationOff)
{
    CSlideShow show;
    CSlideShowMonitor monitor;
    monitor.SetSlideShow(&show);
    Prepare(show, 20.0, 4);
    CNotifyLog log;
    log.Watch(show);
    show.GetInputFile().SetFilePath("");
    EXPECT_FALSE(show.GetAutoDuration());
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"slsh"}));
    // Off, the slide duration of 5 stays; the next slide change too.
    EXPECT_EQ(show.GetSlideDuration(), 5.0);
    show.AddSlide(new CSlideInfo);
    EXPECT_EQ(show.GetSlideDuration(), 5.0);
}

// Every monitor drops what goes away while it watches it: what it does next touches nothing freed (run
// under AddressSanitizer).
TEST(MonitorLifetimeTest, DestroyedWatchedObjectsAreDropped)
{
    {
        CVideoFileNameMonitor monitor;
        CPersistFile file;
        file.SetFilePath("/o/a.avi");
        monitor.SetFile(&file);
        auto info = std::make_unique<CMediaInfo>();
        monitor.SetMediaInfo(info.get());
        info.reset();
        EXPECT_EQ(monitor.GetExtension(), "err");
        CMediaInfo next;
        monitor.SetMediaInfo(&next);
        next.SetSplitterType(SplitterTypeWindowsMedia);
        EXPECT_EQ(file.GetFilePath(), "/o/a.wmv");
    }
    {
        CAudioBatchFileNameMonitor monitor;
        auto batch = std::make_unique<CAudioBatch>();
        monitor.SetBatch(batch.get());
        batch->AddFile(new CAudioReader);
        batch.reset();
        EXPECT_EQ(monitor.GetExtension(), "err");
        monitor.UpdateAll();
        CAudioBatch next;
        monitor.SetBatch(&next);
        auto* item = new CAudioReader;
        item->GetInputFile().SetFilePath("/m/a.wav");
        next.AddFile(item);
        EXPECT_EQ(item->GetOutputFile().GetFilePath(), "a.mp3");
    }
    {
        CAudioWriterMonitor2 monitor;
        auto type = std::make_unique<CVideoType>();
        monitor.SetVideoType(type.get());
        type.reset();
        monitor.Update();
        CVideoType next;
        monitor.SetVideoType(&next);
        next.SetSplitterType(SplitterTypeWindowsMedia);
        EXPECT_EQ(next.GetAudioCodec().GetAudioType(), AudioTypeWindowsMediaV2);
    }
    {
        CVideoWriterMonitor2 monitor;
        auto job = std::make_unique<CConvertVideo>();
        monitor.SetMedia(&job->GetVideoType());
        monitor.SetFile(&job->GetOutputFile());
        job.reset();
        monitor.Update();
        EXPECT_TRUE(monitor.ShouldUseNewSize());
        CConvertVideo next;
        next.GetOutputFile().SetFilePath("/o/b.avi");
        monitor.SetFile(&next.GetOutputFile());
        monitor.SetMedia(&next.GetVideoType());
        next.GetVideoType().SetSplitterType(SplitterTypeWindowsMedia);
        EXPECT_EQ(next.GetOutputFile().GetFilePath(), "/o/b.wmv");
    }
    {
        CSlideShowMonitor monitor;
        auto show = std::make_unique<CSlideShow>();
        monitor.SetSlideShow(show.get());
        Prepare(*show, 20.0, 3);
        show.reset();
        monitor.Update();
        monitor.UpdateSlideDuration();
        CSlideShow next;
        monitor.SetSlideShow(&next);
        Prepare(next, 20.0, 2);
        EXPECT_EQ(next.GetSlideDuration(), 10.0);
    }
}
