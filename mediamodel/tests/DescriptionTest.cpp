#include "ModelStream.h"

#include "mediamodel/mediamodel.h"

#include "corekit/MetaClassController.h"

#include <gtest/gtest.h>

#include <memory>

using Codes = std::vector<std::string>;

TEST(ModelRegistryTest, EveryClassIsRegisteredWithItsCodeAndFactory)
{
    struct SClass
    {
        LONG code;
        std::vector<LONG> bases; // codes of the classes it derives from within the model
    };
    const SClass classes[] = {
        {PersistTypeMediaInfo, {}},
        {PersistTypeAudioInfo, {}},
        {PersistTypeImageInfo, {}},
        {PersistTypeVideoInfo, {PersistTypeImageInfo}},
        {PersistTypeAudioInput, {PersistTypeMediaInfo}},
        {PersistTypeVideoInput, {PersistTypeAudioInput, PersistTypeMediaInfo}},
        {PersistTypeVideoOutput, {PersistTypeVideoInfo, PersistTypeImageInfo}},
        {PersistTypeVideoCodec, {}},
        {PersistTypeAudioCodec, {PersistTypeAudioInfo}},
        {PersistTypeWmCodec, {}},
        {PersistTypeAudioType, {PersistTypeMediaInfo}},
        {PersistTypeVideoType, {PersistTypeAudioType, PersistTypeMediaInfo}},
        {PersistTypePersistFile, {}},
        {PersistTypeAudioWriter, {}},
        {PersistTypeConvertVideo, {PersistTypeAudioWriter}},
        {PersistTypeAudioReader, {}},
        {PersistTypeImageReader, {}},
        {PersistTypeMediaBatch, {PersistTypeAudioWriter}},
        {PersistTypeAudioBatch, {PersistTypeMediaBatch, PersistTypeAudioWriter}},
        {PersistTypeVideoBatch, {PersistTypeMediaBatch, PersistTypeAudioWriter}},
        {PersistTypeAudioSource, {}},
        {PersistTypeHotKey, {}},
        {PersistTypeScreenInput, {}},
        {PersistTypeSlideInfo, {PersistTypeImageInfo}},
        {PersistTypeSlideShow, {PersistTypeConvertVideo, PersistTypeAudioWriter}},
        {PersistTypeAudioCaptureSetting2, {PersistTypeAudioWriter}},
        {PersistTypeScreenRecorderSetting, {PersistTypeAudioWriter}},
        {PersistTypeAudioWriterSetting, {}},
        {PersistTypeAudioCaptureSetting, {PersistTypeAudioWriterSetting}},
        {PersistTypeAudioConverterSetting, {PersistTypeAudioWriterSetting}},
        {PersistTypeVideoWriterSetting, {PersistTypeAudioWriterSetting}},
        {PersistTypeVideoCaptureSetting, {PersistTypeVideoWriterSetting, PersistTypeAudioWriterSetting}},
        {PersistTypeVideoConverterSetting, {PersistTypeVideoWriterSetting, PersistTypeAudioWriterSetting}},
        {PersistTypeBatchVideoConverterSetting,
         {PersistTypeVideoWriterSetting, PersistTypeAudioWriterSetting}},
        {PersistTypeMediaFile, {}},
        {PersistTypeConversionMediaFile, {PersistTypeMediaFile}},
        {PersistTypeConversionVideoFile, {PersistTypeConversionMediaFile, PersistTypeMediaFile}},
    };
    for (const SClass& entry : classes)
    {
        SCOPED_TRACE(CodeText(entry.code));
        std::unique_ptr<CPersistObject> object(CMetaClassController::CreateOne(entry.code));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjectType(), entry.code);
        EXPECT_TRUE(object->IsInstanceOf(entry.code));
        for (LONG base : entry.bases)
            EXPECT_TRUE(object->IsInstanceOf(base)) << CodeText(base);
        // No class is an instance of an unrelated one, nor a list.
        EXPECT_FALSE(object->IsInstanceOf(PersistTypePersistFile) && entry.code != PersistTypePersistFile);
        EXPECT_FALSE(object->IsInstanceOf(PersistTypeList));
        std::unique_ptr<CPersistObject> clone(object->Clone());
        EXPECT_EQ(clone->GetObjectType(), entry.code);
        EXPECT_NE(clone->GetObjectId(), object->GetObjectId());
    }
    EXPECT_FALSE(CAudioInfo().IsInstanceOf(PersistTypeImageInfo));
    EXPECT_TRUE(CAudioType().IsInstanceOf(PersistTypeMediaInfo));
}

TEST(ImageInfoTest, SizeFillsAnEmptyAspectRatioOnce)
{
    CImageInfo info;
    CNotifyLog log;
    log.Watch(info);
    EXPECT_TRUE(info.SetWidth(640));
    EXPECT_TRUE(info.SetHeight(480));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"iing", "iinh", "iink"}));
    EXPECT_EQ(info.GetAspectRatio(), 4.0 / 3.0);

    CImageInfo wide;
    wide.SetAspectRatio(1.5);
    wide.SetWidth(720);
    wide.SetHeight(576);
    EXPECT_EQ(wide.GetAspectRatio(), 1.5);
}

TEST(ImageInfoTest, AspectRatioSnapsWithinATenThousandth)
{
    struct SCase
    {
        double set;
        double stored;
    };
    const SCase cases[] = {
        {1.33334, 4.0 / 3.0},
        // Within 0.0001 of 4/3 as well: the rule holds.
        {1.3334, 4.0 / 3.0},
        {1.3335, 1.3335},
        {1.3333, 4.0 / 3.0},
        {1.3332, 1.3332},
        {1.7777, 16.0 / 9.0},
        {1.7778, 16.0 / 9.0},
        {1.7776, 1.7776},
        {1.5, 1.5},
        {0.0, 0.0},
    };
    for (const SCase& c : cases)
    {
        CImageInfo info;
        info.SetAspectRatio(0.5);
        info.SetAspectRatio(c.set);
        EXPECT_EQ(info.GetAspectRatio(), c.stored) << c.set;
    }
    CImageInfo info;
    EXPECT_TRUE(info.SetAspectRatio(4.0 / 3.0));
    CNotifyLog log;
    log.Watch(info);
    EXPECT_FALSE(info.SetAspectRatio(4.0 / 3.0));
    EXPECT_FALSE(info.SetAspectRatio(1.33334));
    EXPECT_TRUE(log.mCodes.empty());
}

TEST(ImageInfoTest, LoadSnapsTheStoredAspectRatioBeforeTheLoadIsTold)
{
    CImageInfo stored;
    CExpectedStream plain;
    plain.Header(stored).UShort(720).UShort(0).Double(1.33335);
    CImageInfo loaded;
    CNotifyLog log;
    log.Watch(loaded);
    EXPECT_TRUE(LoadBytes(loaded, plain.Bytes()));
    EXPECT_EQ(loaded.GetAspectRatio(), 4.0 / 3.0);
    // Width and height are taken as stored, without the aspect fill.
    EXPECT_EQ(loaded.GetWidth(), 720);
    EXPECT_EQ(loaded.GetHeight(), 0);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"iink", "loaded"}));
}

TEST(VideoInfoTest, OriginalAspectRatioSnapsAndSetsTheAspectRatio)
{
    CVideoInfo info;
    CNotifyLog log;
    log.Watch(info);
    EXPECT_TRUE(info.SetOriginalAspectRatio(1.7777));
    EXPECT_EQ(info.GetOriginalAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(info.GetAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"vinj", "iink"}));
    EXPECT_TRUE(info.SetVideoType(VideoTypeMpeg4));
    EXPECT_EQ(log.mCodes.back(), NotifyVideoInfoVideoType);
    EXPECT_EQ(NotifyVideoInfoVideoType, PersistTypeVideoInfo);
}

TEST(VideoInfoTest, FrameRateNotAboveZeroIsZero)
{
    CVideoInfo info;
    EXPECT_FALSE(info.SetFrameRate(0.0));
    EXPECT_FALSE(info.SetFrameRate(-5.0));
    EXPECT_TRUE(info.SetFrameRate(25.0));
    CNotifyLog log;
    log.Watch(info);
    EXPECT_TRUE(info.SetFrameRate(-5.0));
    EXPECT_EQ(info.GetFrameRate(), 0.0);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"vini"}));
}

TEST(MediaInfoTest, UnchangedValueReturnsFalseAndSendsNothing)
{
    CMediaInfo info;
    CNotifyLog log;
    log.Watch(info);
    EXPECT_FALSE(info.SetSplitterType(SplitterTypeAvi));
    EXPECT_TRUE(log.mCodes.empty());
    EXPECT_TRUE(info.SetSplitterType(SplitterTypeWav));
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"mdig"}));
}

TEST(VideoInputTest, DurationIsOneFieldNotifiedByTheSetterUsed)
{
    CVideoInput input;
    CNotifyLog log;
    log.Watch(input);
    EXPECT_TRUE(input.SetDuration(12.5));
    CAudioInput& audio = input;
    EXPECT_EQ(audio.GetDuration(), 12.5);
    EXPECT_FALSE(audio.SetDuration(12.5));
    EXPECT_TRUE(audio.SetDuration(3.0));
    EXPECT_EQ(input.GetDuration(), 3.0);
    EXPECT_EQ(CodeTexts(log.mCodes), (Codes{"vipv", "aipv"}));
}

TEST(VideoInputTest, DurationIsStoredTwiceAroundTheAudioInfo)
{
    CVideoInput input;
    input.SetDuration(12.5);
    input.SetSplitterType(SplitterTypeMpeg2);
    input.GetAudioInfo().SetSampleRate(48000);
    CExpectedStream expected;
    expected.Header(input).Long(3).Double(12.5);
    expected.Header(input.GetAudioInfo()).Long(0).ULong(48000).UShort(0).UShort(0);
    expected.Double(12.5);
    expected.Header(input.GetVideoInfo()).UShort(0).UShort(0).Double(0).Long(0).Double(0).Double(0);
    EXPECT_EQ(SavedBytes(input), expected.Bytes());

    // The second stored copy is the one that stays.
    CExpectedStream edited;
    edited.Header(input).Long(3).Double(1.0);
    edited.Header(input.GetAudioInfo()).Long(0).ULong(48000).UShort(0).UShort(0);
    edited.Double(2.0);
    edited.Header(input.GetVideoInfo()).UShort(0).UShort(0).Double(0).Long(0).Double(0).Double(0);
    CVideoInput loaded;
    EXPECT_TRUE(LoadBytes(loaded, edited.Bytes()));
    EXPECT_EQ(loaded.GetDuration(), 2.0);
    EXPECT_EQ(loaded.GetAudioInfo().GetSampleRate(), 48000u);
    EXPECT_EQ(loaded.GetSplitterType(), SplitterTypeMpeg2);
}
