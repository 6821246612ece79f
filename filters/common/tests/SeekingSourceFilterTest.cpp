// IMediaSeeking of a source on top of its positions in seconds.

#include "filters/common/SeekingSourceFilter.h"
#include "filters/common/testing/FilterTesting.h"

#include <gtest/gtest.h>

namespace
{
// {5A1C0B3E-0D27-4F6B-9E3C-7A4B2D19F860}
DEFINE_GUID(CLSID_TestSeekingSource, 0x5A1C0B3E, 0x0D27, 0x4F6B, 0x9E, 0x3C, 0x7A, 0x4B, 0x2D, 0x19, 0xF8,
            0x60);

class CPositions : public CSeekingSourceFilter
{
public:
    CPositions() : CSeekingSourceFilter("positions", nullptr, CLSID_TestSeekingSource, nullptr) { AddRef(); }

    double GetDuration() override { return duration; }
    double GetCurrentTime() override { return current; }
    double GetStopTime() override { return stop; }
    bool SetCurrentTime(double seconds) override
    {
        current = seconds;
        return acceptCurrent;
    }
    bool SetStopTime(double seconds) override
    {
        stop = seconds;
        return acceptStop;
    }
    void SeekDone() override { ++seeksDone; }

    double duration = 2.5;
    double current = 0.25;
    double stop = 2.5;
    bool acceptCurrent = true;
    bool acceptStop = true;
    int seeksDone = 0;
};

class SeekingSourceFilterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mFilter->QueryInterface(IID_PPV_ARGS(&mSeeking)), S_OK); }
    void TearDown() override
    {
        mSeeking->Release();
        mFilter->Release();
    }

    CPositions* mFilter = new CPositions;
    IMediaSeeking* mSeeking = nullptr;
};
} // namespace

TEST_F(SeekingSourceFilterTest, CapabilitiesAreAbsoluteSeekingAndThePositions)
{
    DWORD capabilities = 0;
    ASSERT_EQ(mSeeking->GetCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, 63u);
    struct SCase
    {
        DWORD asked;
        HRESULT result;
    };
    for (SCase c : {SCase{3, S_OK}, {63, S_OK}, {64, E_FAIL}, {67, S_FALSE}, {0x100, E_FAIL}})
    {
        DWORD asked = c.asked;
        EXPECT_EQ(mSeeking->CheckCapabilities(&asked), c.result) << c.asked;
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(mSeeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(mSeeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
    EXPECT_EQ(mSeeking->SetTimeFormat(&TIME_FORMAT_SAMPLE), S_FALSE);
    GUID format = GUID_NULL;
    EXPECT_EQ(mSeeking->GetTimeFormat(&format), S_OK);
    EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
    double rate = 0;
    EXPECT_EQ(mSeeking->GetRate(&rate), S_OK);
    EXPECT_EQ(rate, 1.0);
    EXPECT_EQ(mSeeking->SetRate(2.0), E_NOTIMPL);
}

TEST_F(SeekingSourceFilterTest, PositionsAreTheSecondsInRoundedMediaTime)
{
    mFilter->duration = 1.23456789;
    LONGLONG value = 0, other = 0;
    ASSERT_EQ(mSeeking->GetDuration(&value), S_OK);
    EXPECT_EQ(value, 12345679);
    ASSERT_EQ(mSeeking->GetPositions(&value, &other), S_OK);
    EXPECT_EQ(value, 2500000);
    EXPECT_EQ(other, 25000000);
    ASSERT_EQ(mSeeking->GetAvailable(&value, &other), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(other, 12345679);

    EXPECT_EQ(mSeeking->GetDuration(nullptr), E_POINTER);
    EXPECT_EQ(mSeeking->GetPositions(&value, nullptr), E_POINTER);
    EXPECT_EQ(mSeeking->GetCurrentPosition(nullptr), E_POINTER);
    EXPECT_EQ(mSeeking->GetCapabilities(nullptr), E_POINTER);
}

TEST_F(SeekingSourceFilterTest, SetPositionsSeeksAbsolutelyOnly)
{
    LONGLONG current = 15000000, stop = 20000000;
    EXPECT_EQ(mSeeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop,
                                     AM_SEEKING_AbsolutePositioning),
              S_OK);
    EXPECT_DOUBLE_EQ(mFilter->current, 1.5);
    EXPECT_DOUBLE_EQ(mFilter->stop, 2.0);
    EXPECT_EQ(mFilter->seeksDone, 1);

    // A position the filter refuses makes S_FALSE, and no seek is done.
    mFilter->acceptCurrent = false;
    EXPECT_EQ(
        mSeeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_FALSE);
    EXPECT_EQ(mFilter->seeksDone, 1);

    EXPECT_EQ(mSeeking->SetPositions(&current, AM_SEEKING_RelativePositioning, nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(mSeeking->SetPositions(nullptr, AM_SEEKING_RelativePositioning, nullptr, 0), E_POINTER);
    EXPECT_EQ(mSeeking->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr, 0), E_POINTER);
    EXPECT_EQ(mSeeking->SetPositions(nullptr, 0, &stop, AM_SEEKING_RelativePositioning), E_NOTIMPL);
    EXPECT_EQ(mSeeking->SetPositions(nullptr, 0, nullptr, 0), S_OK);
}
