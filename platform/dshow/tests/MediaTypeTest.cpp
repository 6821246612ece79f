#include "dshow/base/MediaType.h"
#include "dshow/base/Allocator.h"
#include "dshow/testing/TestSource.h"

#include <gtest/gtest.h>

TEST(MediaType, CopiesOwnTheirFormatAndCompareByContent)
{
    CMediaType video = CTestSource::VideoType(64, 48);
    CMediaType copy(video);
    EXPECT_NE(copy.Format(), video.Format());
    EXPECT_TRUE(copy == video);
    reinterpret_cast<VIDEOINFOHEADER*>(copy.Format())->bmiHeader.biWidth = 65;
    EXPECT_TRUE(copy != video);

    AM_MEDIA_TYPE* created = CreateMediaType(&video);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->cbFormat, sizeof(VIDEOINFOHEADER));
    EXPECT_NE(created->pbFormat, video.Format());
    DeleteMediaType(created);

    EXPECT_NE(copy.ReallocFormatBuffer(200), nullptr);
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(copy.Format())->bmiHeader.biWidth, 65);
    EXPECT_EQ(copy.Format()[199], 0);
}

TEST(MediaType, PartialTypesMatchOnWhatTheyName)
{
    CMediaType video = CTestSource::VideoType(64, 48);
    CMediaType anyVideo(&MEDIATYPE_Video);
    EXPECT_TRUE(anyVideo.IsPartiallySpecified());
    EXPECT_FALSE(video.IsPartiallySpecified());
    EXPECT_TRUE(video.MatchesPartial(&anyVideo));

    CMediaType audio(&MEDIATYPE_Audio);
    EXPECT_FALSE(video.MatchesPartial(&audio));
    CMediaType otherSubtype(&MEDIATYPE_Video);
    otherSubtype.SetSubtype(&MEDIASUBTYPE_YUY2);
    EXPECT_FALSE(video.MatchesPartial(&otherSubtype));
    // A named format type must match to the byte.
    CMediaType otherFormat = CTestSource::VideoType(32, 48);
    otherFormat.SetSubtype(&GUID_NULL);
    EXPECT_FALSE(video.MatchesPartial(&otherFormat));
}

TEST(MediaType, FourCCSubtypesRoundTrip)
{
    FOURCCMap yuy2(MAKEFOURCC('Y', 'U', 'Y', '2'));
    EXPECT_EQ(static_cast<const GUID&>(yuy2), MEDIASUBTYPE_YUY2);
    EXPECT_EQ(FOURCCMap(&MEDIASUBTYPE_YV12).GetFOURCC(), MAKEFOURCC('Y', 'V', '1', '2'));
    EXPECT_TRUE(FOURCCMap::IsFourCC(MEDIASUBTYPE_PCM));
    EXPECT_FALSE(FOURCCMap::IsFourCC(MEDIASUBTYPE_RGB24));
}
