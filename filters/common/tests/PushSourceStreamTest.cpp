// The push-source pin: RGB VIDEOINFOHEADER types only, the connected type sets the feeder, one buffer of
// the first offered type, and frames copied no further than the sample holds.

#include "filters/common/PushSourceStream.h"
#include "filters/common/testing/FilterTesting.h"
#include "graphkit/DirectShowUtils.h"

#include "dshow/testing/FilterHarness.h"
#include "winkit/BitmapFeeder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// {4F2A91C6-3B5E-47D0-8C1A-6E9B0D52A713}
DEFINE_GUID(CLSID_TestPushSource, 0x4F2A91C6, 0x3B5E, 0x47D0, 0x8C, 0x1A, 0x6E, 0x9B, 0x0D, 0x52, 0xA7, 0x13);

// A feeder that keeps the row order it was given.
class CRecordingFeeder : public CBitmapFeeder
{
public:
    void SetNegativeHeight(bool negative) override
    {
        CBitmapFeeder::SetNegativeHeight(negative);
        topDown = negative;
    }
    bool topDown = false;
};

// Frames of one byte value, numbered from 1; the feeder's size as the connection set it.
class CCountingPin : public CPushSourceStream
{
public:
    CCountingPin(HRESULT* result, CSource* filter) : CPushSourceStream("counting pin", result, filter, u"Out")
    {
    }

    CBitmapFeeder* GetFeeder() override { return &feeder; }
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        type->ResetFormatBuffer();
        type->InitMediaType();
        type->SetType(&MEDIATYPE_Video);
        return UDirectShowUtils::ModifyScreenCaptureColorType(position, type, 64, 48) ? S_OK
                                                                                      : VFW_S_NO_MORE_ITEMS;
    }
    HRESULT FillBuffer(IMediaSample* sample) override
    {
        if (++frames > 3)
            return S_FALSE;
        ApplySampleType(sample);
        unsigned char* bits = feeder.GetBuffer();
        std::memset(bits, frames, feeder.GetBufferSize());
        return CopyFrame(sample);
    }

    CRecordingFeeder feeder;
    int frames = 0;
};

class CCountingSource : public CSource
{
public:
    CCountingSource() : CSource("counting source", nullptr, CLSID_TestPushSource)
    {
        HRESULT hr = S_OK;
        pin = new CCountingPin(&hr, this);
        AddRef();
    }
    CCountingPin* pin;
};

CMediaType VideoType(EColorFormat color, bool topDown, bool videoInfo2, unsigned short width = 64,
                     unsigned short height = 48)
{
    CMediaType type(&MEDIATYPE_Video);
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(&type, color, topDown, width, height);
    else
        UDirectShowUtils::MakeVideoInfo(&type, color, topDown, width, height);
    return type;
}
} // namespace

TEST(PushSourceStream, TakesRgbInVideoInfoHeadersOnly)
{
    CCountingSource* source = new CCountingSource;
    struct SCase
    {
        EColorFormat color;
        bool videoInfo2;
        HRESULT result;
    };
    for (SCase c : {SCase{ColorRgb24, false, S_OK},
                    {ColorRgb555, false, S_OK},
                    {ColorRgb565, false, S_OK},
                    {ColorRgba32, false, S_OK},
                    {ColorRgb32, false, S_OK},
                    {ColorRgb24, true, E_FAIL},
                    {ColorYuy2, false, E_FAIL},
                    {ColorUyvy, false, E_FAIL}})
    {
        CMediaType type = VideoType(c.color, false, c.videoInfo2);
        EXPECT_EQ(source->pin->CheckMediaType(&type), c.result) << c.color << " " << c.videoInfo2;
    }
    CMediaType empty(&MEDIATYPE_Video);
    empty.SetFormatType(&FORMAT_VideoInfo);
    EXPECT_EQ(source->pin->CheckMediaType(&empty), E_FAIL);
    source->Release();
}

TEST(PushSourceStream, TheConnectedTypeSetsTheFeederAndFramesFitTheirSamples)
{
    CCountingSource* source = new CCountingSource;
    {
        // Connected in RGB24 top-down: the feeder follows; the buffer is one of the first offered type
        // (RGB32), and the samples carry the smaller frame.
        CFilterHarness harness(source);
        CMediaType rgb24 = VideoType(ColorRgb24, true, false, 64, 48);
        ASSERT_EQ(harness.Connect(nullptr, &rgb24), S_OK);
        EXPECT_EQ(source->pin->feeder.GetColor(), ColorRgb24);
        EXPECT_EQ(source->pin->feeder.GetBitmapWidth(), 64);
        EXPECT_EQ(source->pin->feeder.GetBitmapHeight(), 48);
        EXPECT_TRUE(source->pin->feeder.topDown);
        ALLOCATOR_PROPERTIES properties{};
        ASSERT_NE(source->pin->Allocator(), nullptr);
        source->pin->Allocator()->GetProperties(&properties);
        EXPECT_EQ(properties.cBuffers, 1);
        EXPECT_EQ(properties.cbBuffer, 64 * 48 * 4);

        // A feeder that claims more than the sample holds gives only what fits.
        source->pin->feeder.SetBufferSize(64 * 48 * 5);
        ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
        std::vector<SReceivedSample> samples = harness.Sink()->Samples();
        ASSERT_EQ(samples.size(), 3u);
        EXPECT_EQ(samples[0].data.size(), size_t(64 * 48 * 4));
        EXPECT_EQ(samples[2].data.back(), 3);
    }
    source->Release();
}

TEST(PushSourceStream, ANegativeHeightIsATopDownFeeder)
{
    CCountingSource* source = new CCountingSource;
    CMediaType type = VideoType(ColorRgb32, false, false, 320, 240);
    reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->bmiHeader.biHeight = -240;
    ASSERT_EQ(source->pin->SetMediaType(&type), S_OK);
    EXPECT_EQ(source->pin->feeder.GetBitmapHeight(), 240);
    EXPECT_TRUE(source->pin->feeder.topDown);
    EXPECT_EQ(source->pin->feeder.GetBitmapWidth(), 320);
    source->Release();
}
