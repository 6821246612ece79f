#include "ModelStream.h"

#include "mediamodel/mediamodel.h"

#include "corekit/VideoScaling.h"

#include <gtest/gtest.h>

using Codes = std::vector<std::string>;

TEST(VideoOutputTest, ShortCutNotifiesOnlyWhatItChanges)
{
    struct SCase
    {
        const char* what;
        int disc;
        int tv;
        int kind;
        bool changedFirst; // flags, rate and size changed before the preset
        Codes codes;
        USHORT width;
        USHORT height;
        double frameRate;
    };
    const SCase cases[] = {
        {"DVD PAL full D1 704", DiscTypeDvd, TvTypePal, 2, false, {"vini", "iing", "iinh"}, 704, 576, 25.0},
        {"VCD NTSC", DiscTypeVcd, TvTypeNtsc, 0, false, {"iing"}, 352, 240, 29.97},
        {"DVD NTSC half D1", DiscTypeDvd, TvTypeNtsc, 1, false, {"iing", "iinh"}, 352, 480, 29.97},
        {"DVD PAL low", DiscTypeDvd, 5, 0, false, {"vini", "iing", "iinh"}, 352, 288, 25.0},
        {"SVCD PAL, kind ignored",
         DiscTypeSvcd,
         TvTypePal,
         9,
         false,
         {"vini", "iing", "iinh"},
         480,
         576,
         25.0},
        {"DV NTSC",
         DiscTypeDv,
         TvTypeNtsc,
         0,
         true,
         {"voux", "vouy", "vouz", "vini", "iing", "iinh"},
         720,
         480,
         29.97},
        {"disc 7", 7, TvTypePal, 0, true, {"voux", "vouy", "vouz", "vini"}, 100, 100, 25.0},
        {"DVD kind 5", DiscTypeDvd, TvTypeNtsc, 5, true, {"voux", "vouy", "vouz", "vini"}, 100, 100, 29.97},
        {"DVD kind -1", DiscTypeDvd, TvTypeNtsc, -1, false, {}, 320, 240, 29.97},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CVideoOutput output;
        if (c.changedFirst)
        {
            output.SetKeepSize(true);
            output.SetKeepFrameRate(true);
            output.SetRegulateTimecode(false);
            output.SetFrameRate(10.0);
            output.SetWidth(100);
            output.SetHeight(100);
        }
        CNotifyLog log;
        log.Watch(output);
        output.ShortCut(static_cast<EDiscType>(c.disc), static_cast<ETvType>(c.tv), c.kind);
        EXPECT_EQ(CodeTexts(log.mCodes), c.codes);
        EXPECT_EQ(output.GetWidth(), c.width);
        EXPECT_EQ(output.GetHeight(), c.height);
        EXPECT_EQ(output.GetFrameRate(), c.frameRate);
        EXPECT_FALSE(output.GetKeepSize());
        EXPECT_FALSE(output.GetKeepFrameRate());
        EXPECT_TRUE(output.GetRegulateTimecode());
        // Aspect ratio and scaling are left alone.
        EXPECT_EQ(output.GetAspectRatio(), 4.0 / 3.0);
        EXPECT_EQ(output.GetScaling(), VideoScalingLetterBox);
    }
}

TEST(VideoOutputTest, SizeIsAtLeastThirtyTwo)
{
    CVideoOutput output;
    EXPECT_TRUE(output.SetWidth(16));
    EXPECT_EQ(output.GetWidth(), 32);
    EXPECT_FALSE(output.SetWidth(0));
    EXPECT_TRUE(output.SetWidth(33));
    EXPECT_EQ(output.GetWidth(), 33);
    EXPECT_TRUE(output.SetHeight(31));
    EXPECT_EQ(output.GetHeight(), 32);
    // The base class has no such floor.
    CVideoInfo info;
    info.SetWidth(16);
    EXPECT_EQ(info.GetWidth(), 16);
}

TEST(VideoCodecTest, QualityIsAtMostOneHundred)
{
    CVideoCodec codec;
    EXPECT_EQ(codec.GetQuality(), 75);
    EXPECT_TRUE(codec.SetQuality(150));
    EXPECT_EQ(codec.GetQuality(), 100);
    EXPECT_FALSE(codec.SetQuality(100));
    EXPECT_FALSE(codec.SetQuality(255));
}

TEST(AudioCodecTest, KeepsItsOwnAudioTypeBesideTheInheritedOne)
{
    CAudioCodec codec;
    CNotifyLog log;
    log.Watch(codec);
    EXPECT_TRUE(codec.CAudioInfo::SetAudioType(AudioTypeMp3));
    EXPECT_EQ(codec.CAudioInfo::GetAudioType(), AudioTypeMp3);
    EXPECT_EQ(codec.GetAudioType(), AudioTypePcm);
    EXPECT_TRUE(codec.SetAudioType(AudioTypeWindowsMediaV2));
    EXPECT_EQ(codec.CAudioInfo::GetAudioType(), AudioTypeMp3);
    EXPECT_FALSE(codec.SetAudioType(AudioTypeWindowsMediaV2));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"aing", "acod"}));
}

TEST(OutputTypeTest, NewTypesHoldTheDefaultsOfTheirTables)
{
    CAudioType audio;
    EXPECT_EQ(audio.GetSplitterType(), SplitterTypeWav);
    CVideoType video;
    EXPECT_EQ(video.GetSplitterType(), SplitterTypeAvi);
    EXPECT_EQ(video.GetWmCodec().GetVersion(), 8);
    EXPECT_EQ(NotifyWmCodecVersion, PersistTypeWmCodec);
    // Each member saves with its own header, in declaration order.
    CExpectedStream expected;
    expected.Header(video).Long(1);
    expected.Header(video.GetAudioCodec())
        .Long(0)
        .ULong(44100)
        .UShort(1)
        .UShort(16)
        .Long(2)
        .ULong(1048576)
        .Bool(false)
        .Bool(false);
    expected.Header(video.GetWmCodec()).UShort(8).Text("");
    expected.Header(video.GetVideoOutput())
        .UShort(320)
        .UShort(240)
        .Double(4.0 / 3.0)
        .Long(0)
        .Double(29.97)
        .Double(4.0 / 3.0)
        .Bool(false)
        .Bool(false)
        .Bool(true)
        .Long(2);
    expected.Header(video.GetVideoCodec()).Long(9).UChar(75).Bool(false);
    EXPECT_EQ(SavedBytes(video), expected.Bytes());
}
