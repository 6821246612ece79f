// Every persistent class of the model, new and with its own fields changed: the stream it saves is its
// field table, and it comes back through every place a stream is kept.

#include "ModelStream.h"
#include "TempHome.h"

#include "mediamodel/mediamodel.h"

#include "corekit/MetaClassController.h"
#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "uikit/RegistryPersistStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The document's values with the output type of a job whose constructor changes it.
SConvertValues OutputType(LONG splitter, bool keepSize = false, double frameRate = 29.97)
{
    SConvertValues values = kDefaultConvertValues;
    values.outputSplitter = splitter;
    values.outKeepSize = keepSize;
    values.outFrameRate = frameRate;
    return values;
}

void ExpectAudioWriter(CExpectedStream& s, const CAudioWriter& writer, const SConvertValues& values)
{
    s.Header(writer);
    ExpectVideoType(s, writer.GetVideoType(), values);
    ExpectFile(s, writer.GetOutputFile(), values.outputPath);
}

void ExpectReader(CExpectedStream& s, const CAudioReader& reader, const char* input, const char* output)
{
    s.Header(reader);
    ExpectFile(s, reader.GetInputFile(), input);
    ExpectVideoInput(s, reader.GetVideoInput(), kDefaultConvertValues);
    ExpectFile(s, reader.GetOutputFile(), output);
}

void ExpectSlide(CExpectedStream& s, const CSlideInfo& slide, USHORT width, USHORT height, double aspect,
                 const char* path, double duration)
{
    s.Header(slide).UShort(width).UShort(height).Double(aspect);
    ExpectFile(s, slide.GetImageFile(), path);
    s.Double(duration);
}

void ExpectSource(CExpectedStream& s, const CAudioSource& source, const char* device, const char* connector)
{
    s.Header(source).Text(device).Text(connector);
}

void ExpectHotKey(CExpectedStream& s, const CHotKey& key, bool ctl, bool alt, bool shift, unsigned char code)
{
    s.Header(key).Bool(ctl).Bool(alt).Bool(shift).UChar(code);
}

struct SMediaFileValues
{
    const char* path;
    LONG splitter, video, audio;
    double duration;
    ULONG rate;
    USHORT channels, bits;
    const char* extension;
    const char* target;
};
const SMediaFileValues kNoFile = {"", 0, 0, 0, 0.0, 0, 0, 0, "", ""};
const SMediaFileValues kSongFile = {"/in/my.song.wav", 5, 1, 2, 61.5, 44100, 2, 16, "mp3", "my.mp3"};
// As listed by a converter writing AVI.
const SMediaFileValues kAviSongFile = {"/in/my.song.wav", 5, 1, 2, 61.5, 44100, 2, 16, "avi", "my.avi"};

void SetMediaFile(CMediaFile& file, const SMediaFileValues& v)
{
    file.SetFilePath(v.path);
    file.SetSplitterType(v.splitter);
    file.SetVideoType(v.video);
    file.SetAudioType(v.audio);
    file.SetDuration(v.duration);
    file.SetSampleRate(v.rate);
    file.SetChannelCount(v.channels);
    file.SetBitsPerSample(v.bits);
}

// The record, channel count before bits per sample; with conversion, the extension and the target.
void ExpectMediaFile(CExpectedStream& s, const CMediaFile& file, const SMediaFileValues& v, bool conversion)
{
    s.Header(file).Text(v.path).Long(v.splitter).Long(v.video).Long(v.audio).Double(v.duration).ULong(v.rate);
    s.UShort(v.channels).UShort(v.bits);
    if (conversion)
        s.Text(v.extension).Text(v.target);
}

void ExpectVideoFile(CExpectedStream& s, const CConversionVideoFile& file, const SMediaFileValues& v,
                     bool changed)
{
    ExpectMediaFile(s, file, v, true);
    if (changed)
        s.UShort(640).UShort(480).Double(25.0).Double(1.5).Double(1.25).Double(16.0 / 9.0);
    else
        s.UShort(0).UShort(0).Double(0).Double(0).Double(0).Double(0);
}

void ChangeVideoFile(CConversionVideoFile& file)
{
    file.SetWidth(640);
    file.SetHeight(480);
    file.SetFrameRate(25.0);
    file.SetOriginalAspectRatio(1.5);
    file.SetInputAspectRatio(1.25);
    file.SetOutputAspectRatio(16.0 / 9.0);
}

struct SAudioSettingValues
{
    LONG splitter, audio;
    const char* path;
    ULONG rate;
    USHORT bits, channels;
    ULONG bitrate;
};
const SAudioSettingValues kAudioDefault = {5, 2, "", 22050, 16, 2, 1048576};
const SAudioSettingValues kVideoDefault = {1, 2, "", 22050, 16, 2, 1048576};
const SAudioSettingValues kAudioChanged = {1, 4, "/a/take.avi", 44100, 8, 1, 128000};
const SAudioSettingValues kFolderChanged = {1, 4, "/out/", 44100, 8, 1, 128000};

void SetAudioSetting(CAudioWriterSetting& setting, const SAudioSettingValues& v)
{
    setting.SetSplitterType(v.splitter);
    setting.SetAudioType(v.audio);
    setting.SetFilePath(v.path);
    setting.SetSampleRate(v.rate);
    setting.SetBitsPerSample(v.bits);
    setting.SetChannelCount(v.channels);
    setting.SetAudioBitrate(v.bitrate);
}

// Bits per sample before the channel count.
void ExpectAudioSetting(CExpectedStream& s, const CAudioWriterSetting& setting, const SAudioSettingValues& v)
{
    s.Header(setting)
        .Long(v.splitter)
        .Long(v.audio)
        .Text(v.path)
        .ULong(v.rate)
        .UShort(v.bits)
        .UShort(v.channels);
    s.ULong(v.bitrate);
}

// The video writer's own fields, video type before use original.
void ExpectVideoSetting(CExpectedStream& s, const CVideoWriterSetting& setting, bool changed)
{
    ExpectAudioSetting(s, setting, changed ? kFolderChanged : kVideoDefault);
    if (changed)
        s.Long(12).Bool(false).UShort(640).UShort(480).Double(25.0).Text("Windows Media Video 8");
    else
        s.Long(5).Bool(true).UShort(320).UShort(240).Double(15.0).Text("");
}

void ChangeVideoSetting(CVideoWriterSetting& setting)
{
    SetAudioSetting(setting, kFolderChanged);
    setting.SetVideoType(12);
    setting.SetUseOriginal(false);
    setting.SetWidth(640);
    setting.SetHeight(480);
    setting.SetFrameRate(25.0);
    setting.SetProfile("Windows Media Video 8");
}

template <typename T>
T& As(CPersistObject& object)
{
    return static_cast<T&>(object);
}
template <typename T>
const T& As(const CPersistObject& object)
{
    return static_cast<const T&>(object);
}

struct SClassCase
{
    const char* name;
    LONG type;
    void (*change)(CPersistObject& object);
    void (*expect)(CExpectedStream& s, const CPersistObject& object, bool changed);
};

const SClassCase kCases[] = {
    {"image reader", PersistTypeImageReader,
     [](CPersistObject& o)
     {
         auto& reader = As<CImageReader>(o);
         reader.GetInputFile().SetFilePath("/p/wide.png");
         reader.GetImageInfo().SetWidth(1280);
         reader.GetImageInfo().SetHeight(720);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& reader = As<CImageReader>(o);
         s.Header(reader);
         ExpectFile(s, reader.GetInputFile(), changed ? "/p/wide.png" : "");
         s.Header(reader.GetImageInfo());
         if (changed)
             s.UShort(1280).UShort(720).Double(16.0 / 9.0);
         else
             s.UShort(0).UShort(0).Double(0.0);
     }},
    {"media batch", PersistTypeMediaBatch,
     [](CPersistObject& o)
     {
         auto& batch = As<CMediaBatch>(o);
         batch.GetOutputFile().SetFilePath("/out/");
         for (const char* input : {"/m/a.wav", "/m/b.wav"})
         {
             auto* item = new CAudioReader;
             item->GetInputFile().SetFilePath(input);
             item->GetOutputFile().SetFilePath(input + 3);
             batch.AddFile(item);
         }
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& batch = As<CMediaBatch>(o);
         SConvertValues values = OutputType(1);
         values.outputPath = changed ? "/out/" : "";
         ExpectAudioWriter(s, batch, values);
         s.Header(*batch.GetFiles()).Long(batch.GetFileCount());
         for (int i = 0; i < batch.GetFileCount(); ++i)
         {
             s.Long(PersistTypeAudioReader);
             ExpectReader(s, *batch.GetFile(i), i == 0 ? "/m/a.wav" : "/m/b.wav", i == 0 ? "a.wav" : "b.wav");
         }
     }},
    {"audio batch", PersistTypeAudioBatch,
     [](CPersistObject& o) { As<CAudioBatch>(o).GetOutputFile().SetFilePath("/songs/"); },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         SConvertValues values = OutputType(2);
         values.outputPath = changed ? "/songs/" : "";
         ExpectAudioWriter(s, As<CAudioWriter>(o), values);
         s.Header(*As<CAudioBatch>(o).GetFiles()).Long(0);
     }},
    {"video batch", PersistTypeVideoBatch,
     [](CPersistObject& o) { As<CVideoBatch>(o).GetOutputFile().SetFilePath("/clips/"); },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         SConvertValues values = OutputType(1);
         values.outputPath = changed ? "/clips/" : "";
         ExpectAudioWriter(s, As<CAudioWriter>(o), values);
         s.Header(*As<CVideoBatch>(o).GetFiles()).Long(0);
     }},
    {"audio source", PersistTypeAudioSource,
     [](CPersistObject& o)
     {
         As<CAudioSource>(o).SetDevice("hw:0,0");
         As<CAudioSource>(o).SetConnector("Mic");
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectSource(s, As<CAudioSource>(o), changed ? "hw:0,0" : "", changed ? "Mic" : ""); }},
    {"hot key", PersistTypeHotKey,
     [](CPersistObject& o)
     {
         auto& key = As<CHotKey>(o);
         key.SetCtl(false);
         key.SetAlt(false);
         key.SetShift(true);
         key.SetKeyCode(65);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         if (changed)
             ExpectHotKey(s, As<CHotKey>(o), false, false, true, 65);
         else
             ExpectHotKey(s, As<CHotKey>(o), true, true, false, 27);
     }},
    {"screen input", PersistTypeScreenInput,
     [](CPersistObject& o)
     {
         auto& input = As<CScreenInput>(o);
         input.SetCapture(101);
         input.SetX(10);
         input.SetY(20);
         input.SetWidth(640);
         input.SetHeight(480);
         input.SetCaptureCursor(false);
         input.SetCaptureAudio(true);
         input.SetWindow(reinterpret_cast<HWND>(0x1234));
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         s.Header(o);
         if (changed)
             s.Long(101).UShort(10).UShort(20).UShort(640).UShort(480).Bool(false).Bool(true);
         else
             s.Long(0).UShort(0).UShort(0).UShort(320).UShort(240).Bool(true).Bool(false);
     }},
    {"slide", PersistTypeSlideInfo,
     [](CPersistObject& o)
     {
         auto& slide = As<CSlideInfo>(o);
         slide.SetWidth(800);
         slide.SetHeight(600);
         slide.GetImageFile().SetFilePath("/p/one.jpg");
         slide.SetDuration(4.5);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         if (changed)
             ExpectSlide(s, As<CSlideInfo>(o), 800, 600, 4.0 / 3.0, "/p/one.jpg", 4.5);
         else
             ExpectSlide(s, As<CSlideInfo>(o), 0, 0, 0.0, "", 3.0);
     }},
    {"slide show", PersistTypeSlideShow,
     [](CPersistObject& o)
     {
         auto& show = As<CSlideShow>(o);
         show.GetInputFile().SetFilePath("/s/track.wav");
         show.SetAutoDuration(true);
         show.SetSlideDuration(2.5);
         auto* slide = new CSlideInfo;
         slide->GetImageFile().SetFilePath("/p/one.jpg");
         show.AddSlideAt(slide, 0);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& show = As<CSlideShow>(o);
         SConvertValues values = kDefaultConvertValues;
         values.inputPath = changed ? "/s/track.wav" : "";
         s.Header(show);
         ExpectVideoType(s, show.GetVideoType(), values);
         ExpectFile(s, show.GetOutputFile(), values.outputPath);
         ExpectFile(s, show.GetInputFile(), values.inputPath);
         ExpectVideoInput(s, show.GetVideoInput(), values);
         s.Double(changed ? 2.5 : 3.0);
         s.Header(show.GetSlides()).Long(show.GetSlideCount());
         if (changed)
         {
             s.Long(PersistTypeSlideInfo);
             ExpectSlide(s, *show.GetSlide(0), 0, 0, 0.0, "/p/one.jpg", 2.5);
         }
     }},
    {"audio capture job", PersistTypeAudioCaptureSetting2,
     [](CPersistObject& o)
     {
         auto& job = As<CAudioCaptureSetting2>(o);
         job.GetOutputFile().SetFilePath("/rec/take.mp3");
         job.GetAudioSource().SetDevice("hw:1");
         job.GetAudioSource().SetConnector("Line");
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& job = As<CAudioCaptureSetting2>(o);
         SConvertValues values = OutputType(2);
         values.outputPath = changed ? "/rec/take.mp3" : "";
         ExpectAudioWriter(s, job, values);
         ExpectSource(s, job.GetAudioSource(), changed ? "hw:1" : "", changed ? "Line" : "");
     }},
    {"screen recording job", PersistTypeScreenRecorderSetting,
     [](CPersistObject& o)
     {
         auto& job = As<CScreenRecorderSetting>(o);
         job.SetMinimizeWhenCapture(false);
         job.GetScreenInput().SetCapture(102);
         job.GetAudioSource().SetDevice("hw:2");
         job.GetHotKey(2)->SetKeyCode(80);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& job = As<CScreenRecorderSetting>(o);
         ExpectAudioWriter(s, job, OutputType(1, true, 5.0));
         s.Header(job.GetScreenInput()).Long(changed ? 102 : 0).UShort(0).UShort(0).UShort(320).UShort(240);
         s.Bool(true).Bool(false);
         ExpectSource(s, job.GetAudioSource(), changed ? "hw:2" : "", "");
         ExpectHotKey(s, *job.GetHotKey(0), true, false, false, 13);
         ExpectHotKey(s, *job.GetHotKey(1), true, false, false, 35);
         ExpectHotKey(s, *job.GetHotKey(2), true, false, false, changed ? 80 : 32);
         s.Bool(!changed);
     }},
    {"audio writer setting", PersistTypeAudioWriterSetting,
     [](CPersistObject& o) { SetAudioSetting(As<CAudioWriterSetting>(o), kAudioChanged); },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectAudioSetting(s, As<CAudioWriterSetting>(o), changed ? kAudioChanged : kAudioDefault); }},
    {"audio capture setting", PersistTypeAudioCaptureSetting,
     [](CPersistObject& o)
     {
         auto& setting = As<CAudioCaptureSetting>(o);
         SetAudioSetting(setting, kAudioChanged);
         setting.SetAudioSource("hw:0");
         setting.SetAudioConnector("Mic");
         setting.SetMuteInput(false);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         ExpectAudioSetting(s, As<CAudioWriterSetting>(o), changed ? kAudioChanged : kAudioDefault);
         s.Text(changed ? "hw:0" : "").Text(changed ? "Mic" : "").Bool(!changed);
     }},
    {"audio converter setting", PersistTypeAudioConverterSetting,
     [](CPersistObject& o)
     {
         auto& setting = As<CAudioConverterSetting>(o);
         SetAudioSetting(setting, kFolderChanged);
         auto* file = new CConversionMediaFile;
         SetMediaFile(*file, kSongFile);
         setting.AddFile(file);
         setting.SetSplitterType(SplitterTypeMpeg1);
         setting.SetAudioType(kFolderChanged.audio);
         setting.SetSplitterType(kFolderChanged.splitter);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& setting = As<CAudioConverterSetting>(o);
         ExpectAudioSetting(s, setting, changed ? kFolderChanged : kAudioDefault);
         s.Header(*setting.GetFiles()).Long(changed ? 1 : 0);
         if (!changed)
             return;
         // AVI's extension, taken when the container changed.
         s.Long(PersistTypeConversionMediaFile);
         ExpectMediaFile(s, *setting.GetFile(0), kAviSongFile, true);
     }},
    {"video writer setting", PersistTypeVideoWriterSetting,
     [](CPersistObject& o) { ChangeVideoSetting(As<CVideoWriterSetting>(o)); },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectVideoSetting(s, As<CVideoWriterSetting>(o), changed); }},
    {"video capture setting", PersistTypeVideoCaptureSetting,
     [](CPersistObject& o)
     {
         auto& setting = As<CVideoCaptureSetting>(o);
         ChangeVideoSetting(setting);
         setting.SetVideoSource("/dev/video0");
         setting.SetAudioSource("hw:0");
         setting.SetAudioConnector("Mic");
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         ExpectVideoSetting(s, As<CVideoWriterSetting>(o), changed);
         s.Text(changed ? "/dev/video0" : "").Text(changed ? "hw:0" : "").Text(changed ? "Mic" : "");
     }},
    {"video converter setting", PersistTypeVideoConverterSetting,
     [](CPersistObject& o)
     {
         auto& setting = As<CVideoConverterSetting>(o);
         ChangeVideoSetting(setting);
         SetMediaFile(setting.GetInputFile(), kSongFile);
         setting.GetInputFile().SetExtension("mp3");
         ChangeVideoFile(setting.GetInputFile());
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& setting = As<CVideoConverterSetting>(o);
         ExpectVideoSetting(s, setting, changed);
         ExpectVideoFile(s, setting.GetInputFile(), changed ? kSongFile : kNoFile, changed);
     }},
    {"batch video converter setting", PersistTypeBatchVideoConverterSetting,
     [](CPersistObject& o)
     {
         auto& setting = As<CBatchVideoConverterSetting>(o);
         ChangeVideoSetting(setting);
         auto* file = new CConversionVideoFile;
         SetMediaFile(*file, kSongFile);
         ChangeVideoFile(*file);
         setting.AddFile(file);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     {
         auto& setting = As<CBatchVideoConverterSetting>(o);
         ExpectVideoSetting(s, setting, changed);
         s.Header(*setting.GetFiles()).Long(changed ? 1 : 0);
         if (!changed)
             return;
         s.Long(PersistTypeConversionVideoFile);
         ExpectVideoFile(s, *setting.GetFile(0), kAviSongFile, true);
     }},
    {"media file", PersistTypeMediaFile,
     [](CPersistObject& o) { SetMediaFile(As<CMediaFile>(o), kSongFile); },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectMediaFile(s, As<CMediaFile>(o), changed ? kSongFile : kNoFile, false); }},
    {"conversion media file", PersistTypeConversionMediaFile,
     [](CPersistObject& o)
     {
         SetMediaFile(As<CConversionMediaFile>(o), kSongFile);
         As<CConversionMediaFile>(o).SetExtension("mp3");
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectMediaFile(s, As<CMediaFile>(o), changed ? kSongFile : kNoFile, true); }},
    {"conversion video file", PersistTypeConversionVideoFile,
     [](CPersistObject& o)
     {
         auto& file = As<CConversionVideoFile>(o);
         SetMediaFile(file, kSongFile);
         file.SetExtension("mp3");
         ChangeVideoFile(file);
     },
     [](CExpectedStream& s, const CPersistObject& o, bool changed)
     { ExpectVideoFile(s, As<CConversionVideoFile>(o), changed ? kSongFile : kNoFile, changed); }},
};

class StreamTableTest : public CTempHomeTest
{
};
} // namespace

TEST_F(StreamTableTest, EveryClassSavesItsFieldTableAndComesBackFromEveryStorage)
{
    for (const SClassCase& c : kCases)
        for (const bool changed : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (changed ? ", changed" : ", new"));
            std::unique_ptr<CPersistObject> object(CMetaClassController::CreateOne(c.type));
            ASSERT_NE(object, nullptr);
            if (changed)
                c.change(*object);
            CExpectedStream expected;
            c.expect(expected, *object, changed);
            ASSERT_EQ(SavedBytes(*object), expected.Bytes());

            // The permuted stream in memory and in a file: exactly.
            CPersistStorage memory;
            object->Save(memory);
            std::unique_ptr<CPersistObject> fromMemory(CMetaClassController::CreateOne(c.type));
            EXPECT_TRUE(UPersistUtils::LoadWhole(memory, *fromMemory));
            EXPECT_EQ(SavedBytes(*fromMemory), expected.Bytes());
            const std::string file = mHome + "/object.bin";
            ASSERT_TRUE(UPersistUtils::Save(file.c_str(), *object));
            std::unique_ptr<CPersistObject> fromFile(CMetaClassController::CreateOne(c.type));
            EXPECT_TRUE(UPersistUtils::Load(file.c_str(), *fromFile));
            EXPECT_EQ(SavedBytes(*fromFile), expected.Bytes());

            // The registry and an ini file: doubles within the six decimals they are written with.
            const std::string ini = mHome + "/object.ini";
            for (const char* place : {static_cast<const char*>(nullptr), ini.c_str()})
            {
                SCOPED_TRACE(place != nullptr ? "ini file" : "registry");
                {
                    CRegistryPersistStorage storage(c.name, place);
                    object->Save(storage);
                }
                std::unique_ptr<CPersistObject> loaded(CMetaClassController::CreateOne(c.type));
                CRegistryPersistStorage storage(c.name, place);
                EXPECT_TRUE(UPersistUtils::LoadWhole(storage, *loaded));
                std::string difference;
                EXPECT_TRUE(expected.Matches(SavedBytes(*loaded), 5e-7, difference)) << difference;
            }
        }
}
