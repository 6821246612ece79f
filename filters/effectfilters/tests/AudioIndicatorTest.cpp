// The audio indicator fed with the PCM of a WAV file of the test media, block by block: one level picture
// a block, all of them, with the blocks' times, and the end of the stream after the last.

#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/AudioIndicatorFilter.h"
#include "filters/effectfilters/effectfilters.h"
#include "graphkit/DirectShowUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

using namespace filtertesting;

namespace
{
// The sound of a WAV file: its format and the bytes of its data chunk.
struct SWave
{
    WAVEFORMATEX format{};
    std::vector<BYTE> data;
};

SWave ReadWave(const std::string& path)
{
    SWave wave;
    std::ifstream file(path, std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at)
    { return DWORD(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | DWORD(bytes[at + 3]) << 24); };
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const DWORD size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0)
            std::memcpy(&wave.format, &bytes[at + 8], std::min<size_t>(size, 16));
        if (std::memcmp(&bytes[at], "data", 4) == 0)
            wave.data.assign(bytes.begin() + long(at + 8),
                             bytes.begin() + long(std::min<size_t>(at + 8 + size, bytes.size())));
        at += 8 + size + (size & 1);
    }
    return wave;
}

CMediaType PcmType(const WAVEFORMATEX& format)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    return type;
}

// Blocks of the sound, a tenth of a second each, stamped with their times.
std::vector<STestSample> Blocks(const SWave& wave)
{
    std::vector<STestSample> blocks;
    const size_t bytes = wave.format.nAvgBytesPerSec / 10;
    for (size_t at = 0; at < wave.data.size(); at += bytes)
    {
        STestSample block;
        block.data.assign(wave.data.begin() + long(at),
                          wave.data.begin() + long(std::min(at + bytes, wave.data.size())));
        block.start = REFERENCE_TIME(at) * 10000000 / wave.format.nAvgBytesPerSec;
        block.stop = REFERENCE_TIME(at + block.data.size()) * 10000000 / wave.format.nAvgBytesPerSec;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

IBaseFilter* NewIndicator(CAudioIndicatorFilter** indicator = nullptr)
{
    HRESULT hr = S_OK;
    CUnknown* made = CAudioIndicatorFilter::CreateInstance(nullptr, &hr);
    IBaseFilter* filter = nullptr;
    made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    if (indicator)
        *indicator = static_cast<CAudioIndicatorFilter*>(made);
    return filter;
}

// Rows of a 4-pixel-wide 32-bit picture, top line first, that are not black.
int LitRows(const std::vector<BYTE>& picture)
{
    int lit = 0;
    for (size_t row = 0; row < 256; ++row)
    {
        bool black = true;
        for (size_t i = 0; i < 16; ++i)
            black = black && picture[row * 16 + i] == 0;
        lit += !black;
    }
    return lit;
}
} // namespace

TEST(AudioIndicator, DeliversOnePictureABlockWithItsTimesAndEnds)
{
    const SWave wave = ReadWave(MediaPath("wav-pcm16.wav"));
    ASSERT_EQ(wave.format.nChannels, 2);
    ASSERT_EQ(wave.format.nSamplesPerSec, 44100u);
    std::vector<STestSample> blocks = Blocks(wave);
    ASSERT_EQ(blocks.size(), 20u);
    // A silent block at the end: level 0 lights only the bottom row.
    STestSample silence = blocks.back();
    std::fill(silence.data.begin(), silence.data.end(), 0);
    silence.start = blocks.back().stop;
    silence.stop = silence.start + 1000000;
    blocks.push_back(silence);

    IBaseFilter* filter = NewIndicator();
    {
        CFilterHarness harness(filter);
        // A slow consumer: pictures are still queued when the input ends.
        harness.Sink()->SetPresentDelay(10);
        const CMediaType type = PcmType(wave.format);
        harness.Source()->AddStream(u"Output", {type}, blocks);
        ASSERT_EQ(harness.Connect(&type), S_OK);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        EXPECT_EQ(harness.Sink()->EndOfStreamCount(), 1);
        std::vector<SReceivedSample> pictures = harness.Sink()->Samples();
        ASSERT_EQ(pictures.size(), blocks.size());
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            EXPECT_EQ(pictures[i].start, blocks[i].start) << i;
            EXPECT_EQ(pictures[i].stop, blocks[i].stop) << i;
            ASSERT_EQ(pictures[i].data.size(), 4u * 256 * 4);
        }
        // The tone lights a bar from the bottom, the silence its bottom row alone. The connected type is the
        // first offered, bottom line first, so the picture's last row is its top.
        const int tone = LitRows(pictures[5].data);
        EXPECT_GT(tone, 1);
        EXPECT_LT(tone, 256);
        EXPECT_EQ(LitRows(pictures.back().data), 1);
        EXPECT_NE(std::count(pictures.back().data.begin(), pictures.back().data.begin() + 16, 0), 16);
    }
    filter->Release();
}

TEST(AudioIndicator, WaitsForPicturesWithoutSpinning)
{
    const SWave wave = ReadWave(MediaPath("wav-pcm16.wav"));
    IBaseFilter* filter = NewIndicator();
    {
        CFilterHarness harness(filter);
        const CMediaType type = PcmType(wave.format);
        CTestSourceStream* stream = harness.Source()->AddStream(u"Output", {type}, {Blocks(wave).front()});
        // The sound comes only after a while: the output thread has nothing to send meanwhile.
        stream->SetStartDelay(400);
        ASSERT_EQ(harness.Connect(&type), S_OK);
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double busy =
            double(after.tv_sec - before.tv_sec) + 1e-9 * double(after.tv_nsec - before.tv_nsec);
        EXPECT_LT(busy, 0.2);
        EXPECT_EQ(harness.Sink()->SampleCount(), 1u);
    }
    filter->Release();
}

TEST(AudioIndicator, PinsAndTypes)
{
    CAudioIndicatorFilter* indicator = nullptr;
    IBaseFilter* filter = NewIndicator(&indicator);
    EXPECT_EQ(indicator->GetPinCount(), 2);
    EXPECT_EQ(indicator->GetPin(2), nullptr);
    IPin* output = nullptr;
    ASSERT_EQ(filter->FindPin(u"1", &output), S_OK);
    EXPECT_EQ(output, static_cast<IPin*>(indicator->GetPin(1)));
    PIN_INFO info{};
    output->QueryPinInfo(&info);
    EXPECT_EQ(std::u16string(info.achName), u"Output");
    info.pFilter->Release();

    // Audio in: PCM only.
    CBasePin* input = indicator->GetPin(0);
    ASSERT_NE(input, nullptr);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    CMediaType pcm = PcmType(format);
    EXPECT_EQ(input->CheckMediaType(&pcm), S_OK);
    CMediaType mp3 = pcm;
    mp3.SetSubtype(&MEDIASUBTYPE_MP3);
    EXPECT_EQ(input->CheckMediaType(&mp3), E_FAIL);

    // Pictures out: 4 x 256 RGB32, either row order; two a second.
    auto* picturePin = static_cast<CAudioIndicatorOutputPin*>(indicator->GetPin(1));
    CMediaType offered;
    ASSERT_EQ(picturePin->GetMediaType(0, &offered), S_OK);
    const auto* video = reinterpret_cast<const VIDEOINFOHEADER*>(offered.Format());
    EXPECT_EQ(video->AvgTimePerFrame, 5000000);
    EXPECT_EQ(video->bmiHeader.biWidth, 4);
    EXPECT_EQ(video->bmiHeader.biHeight, 256);
    EXPECT_EQ(video->dwBitRate, 4096u * 16);
    EXPECT_EQ(picturePin->GetMediaType(4, &offered), VFW_S_NO_MORE_ITEMS);
    CMediaType topDown(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(&topDown, ColorRgb32, true, 4, 256);
    EXPECT_EQ(picturePin->CheckMediaType(&topDown), S_OK);
    CMediaType tall(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(&tall, ColorRgb32, true, 4, 300);
    EXPECT_EQ(picturePin->CheckMediaType(&tall), E_FAIL);
    CMediaType rgb24(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(&rgb24, ColorRgb24, false, 4, 256);
    EXPECT_EQ(picturePin->CheckMediaType(&rgb24), E_FAIL);
    output->Release();
    filter->Release();
}
