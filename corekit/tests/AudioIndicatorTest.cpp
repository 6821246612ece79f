#include "corekit/AudioIndicator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
std::vector<unsigned char> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    for (int16_t s : samples)
    {
        bytes.push_back(static_cast<unsigned char>(s & 0xFF));
        bytes.push_back(static_cast<unsigned char>((s >> 8) & 0xFF));
    }
    return bytes;
}

TEST(AudioIndicatorTest, SampleValuesScaleToSixteenBits)
{
    struct SCase
    {
        unsigned char bits;
        std::vector<unsigned char> sample;
        unsigned short value;
    } cases[] = {
        {16, {0x00, 0x00}, 0},     {16, {0xFF, 0x7F}, 32767},
        {16, {0x00, 0x80}, 32768}, {16, {0xFF, 0xFF}, 1},
        {12, {0xFF, 0x07}, 32752}, {8, {128}, 0},
        {8, {0}, 32768},           {8, {255}, 32512},
        {4, {129}, 4096},          {24, {0xFF, 0xFF, 0x7F}, 0}, // three-byte samples are not measured
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.bits));
        CAudioIndicator indicator;
        indicator.SetBitsPerSample(c.bits);
        std::vector<unsigned char> sample = c.sample;
        EXPECT_EQ(indicator.GetSampleValue(sample.data()), c.value);
    }
}

TEST(AudioIndicatorTest, BytesPerSampleRoundUp)
{
    CAudioIndicator indicator;
    const unsigned char bits[][2] = {{8, 1}, {12, 2}, {16, 2}, {17, 3}, {24, 3}, {1, 1}, {0, 0}};
    for (const auto& b : bits)
    {
        indicator.SetBitsPerSample(b[0]);
        EXPECT_EQ(indicator.GetBytesPerSample(), b[1]) << static_cast<int>(b[0]);
    }
}

TEST(AudioIndicatorTest, LevelIsTheMeanOfEvery128thFrame)
{
    CAudioIndicator indicator; // 16-bit stereo
    // Silence.
    std::vector<unsigned char> silence(4096, 0);
    EXPECT_EQ(indicator.Process(silence.data(), static_cast<ULONG>(silence.size())), 0);

    // Only the measured frames 0, 128 and 256 are loud; every other frame is ignored.
    std::vector<int16_t> samples(2 * 300, 1000);
    for (int frame : {0, 128, 256})
    {
        samples[2 * frame] = 3000;
        samples[2 * frame + 1] = -5000;
    }
    std::vector<unsigned char> pcm = Pcm16(samples);
    EXPECT_EQ(indicator.Process(pcm.data(), static_cast<ULONG>(pcm.size())), 4000);

    // A full-scale square wave whose measured frames alternate between the two extremes.
    std::vector<int16_t> square(2 * 1024);
    for (size_t frame = 0; frame < 1024; ++frame)
        square[2 * frame] = square[2 * frame + 1] = (frame / 128) % 2 == 0 ? 32767 : -32768;
    pcm = Pcm16(square);
    EXPECT_EQ(indicator.Process(pcm.data(), static_cast<ULONG>(pcm.size())), 32767);

    // Fewer bytes than one frame.
    EXPECT_EQ(indicator.Process(pcm.data(), 3), 0);
}

TEST(AudioIndicatorTest, EightBitSilenceIsCentredOn128)
{
    CAudioIndicator indicator;
    indicator.SetChannelCount(1);
    indicator.SetBitsPerSample(8);
    std::vector<unsigned char> silence(1000, 128);
    EXPECT_EQ(indicator.Process(silence.data(), static_cast<ULONG>(silence.size())), 0);
    std::vector<unsigned char> loud(1000, 0);
    EXPECT_EQ(indicator.Process(loud.data(), static_cast<ULONG>(loud.size())), 32768);
}

TEST(AudioIndicatorTest, EmptyFramesMeasureNothing)
{
    // No channels, or samples of no bytes: every frame would start at the first byte.
    std::vector<unsigned char> pcm(1024, 0x40);
    CAudioIndicator noChannels;
    noChannels.SetChannelCount(0);
    EXPECT_EQ(noChannels.Process(pcm.data(), static_cast<ULONG>(pcm.size())), 0);
    CAudioIndicator noBits;
    noBits.SetBitsPerSample(0);
    EXPECT_EQ(noBits.Process(pcm.data(), static_cast<ULONG>(pcm.size())), 0);
}
} // namespace
