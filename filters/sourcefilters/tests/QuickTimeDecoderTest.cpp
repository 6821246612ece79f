// The QuickTime movie source on the MOV clips of the test media: its pins and their types, the frames and
// the sound it delivers against what ffprobe and ffmpeg say of the same files, seeking, and the files it
// cannot read.

#include "filters/common/testing/FilterTesting.h"
#include "filters/sourcefilters/QuickTimeDecoderFilter.h"
#include "filters/sourcefilters/QuickTimeMovie.h"
#include "filters/sourcefilters/QuickTimeTrack.h"
#include "filters/sourcefilters/sourcefilters.h"
#include "graphkit/DirectShowUtils.h"

#include "com/TaskMemory.h"
#include "quicktime/ClientTesting.h"
#include "quicktime/Entries.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace filtertesting;

namespace
{
struct SClip
{
    const char* clip;
    int width;
    int height;
    REFERENCE_TIME frameTime;
    int rate;
    int channels;
    bool pcm; // the sound is stored uncompressed, so ffmpeg's samples are ours byte for byte
};

const SClip kClips[] = {
    {"mov-h264-aac.mov", 320, 240, 400000, 44100, 2, false},
    {"mov-mpeg4-pcm.mov", 176, 144, 400000, 44100, 2, true},
    {"mov-mpeg4-odd-pcm.mov", 171, 97, 333333, 22050, 1, true},
    {"mov-h264-aac-text.mov", 160, 120, 416666, 48000, 2, false},
};

class QuickTimeDecoderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (IBaseFilter* filter : mFilters)
            filter->Release();
    }

    // A new filter with the clip loaded (released after the test); result gets Load's.
    IBaseFilter* Load(const std::string& path, HRESULT* result = nullptr)
    {
        HRESULT hr = S_OK;
        CUnknown* made = CQuickTimeDecoderFilter::CreateInstance(nullptr, &hr);
        EXPECT_TRUE(made && SUCCEEDED(hr));
        if (!made)
            return nullptr;
        IBaseFilter* filter = nullptr;
        made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
        mFilters.push_back(filter);
        IFileSourceFilter* file = nullptr;
        filter->QueryInterface(IID_PPV_ARGS(&file));
        std::u16string wide(path.begin(), path.end());
        HRESULT loaded = file->Load(wide.c_str(), nullptr);
        file->Release();
        if (result)
            *result = loaded;
        else
            EXPECT_EQ(loaded, S_OK) << path;
        return filter;
    }

    static std::vector<std::u16string> PinNames(IBaseFilter* filter)
    {
        std::vector<std::u16string> names;
        for (int i = 0;; ++i)
        {
            IPin* pin = FindFilterPin(filter, PINDIR_OUTPUT, i);
            if (!pin)
                break;
            PIN_INFO info{};
            pin->QueryPinInfo(&info);
            names.push_back(info.achName);
            if (info.pFilter)
                info.pFilter->Release();
            pin->Release();
        }
        return names;
    }

    // The pin's first offered type.
    static CMediaType FirstType(IBaseFilter* filter, int index)
    {
        CMediaType type;
        IPin* pin = FindFilterPin(filter, PINDIR_OUTPUT, index);
        IEnumMediaTypes* types = nullptr;
        AM_MEDIA_TYPE* first = nullptr;
        if (pin && SUCCEEDED(pin->EnumMediaTypes(&types)) && types->Next(1, &first, nullptr) == S_OK)
        {
            type = *first;
            DeleteMediaType(first);
        }
        if (types)
            types->Release();
        if (pin)
            pin->Release();
        return type;
    }

    std::vector<IBaseFilter*> mFilters;
};

// The largest difference of a byte between the samples' frames and ffmpeg's, each frame's rows of
// rowBytes bytes at stride in the sample and packed in ffmpeg's output.
int WorstDifference(const std::vector<SReceivedSample>& samples, const std::string& decoded, size_t rowBytes,
                    size_t stride, size_t rows)
{
    int worst = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const BYTE* frame = samples[i].data.data();
        const auto* theirs = reinterpret_cast<const BYTE*>(decoded.data()) + i * rowBytes * rows;
        for (size_t y = 0; y < rows; ++y)
            for (size_t x = 0; x < rowBytes; ++x)
                worst = std::max(worst, std::abs(int(frame[y * stride + x]) - int(theirs[y * rowBytes + x])));
    }
    return worst;
}

std::string Joined(const std::vector<SReceivedSample>& samples)
{
    std::string bytes;
    for (const SReceivedSample& sample : samples)
        bytes.append(reinterpret_cast<const char*>(sample.data.data()), sample.data.size());
    return bytes;
}

void ExpectContiguousFromZero(const std::vector<SReceivedSample>& samples)
{
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().start, 0);
    EXPECT_FALSE(samples.front().discontinuity);
    for (size_t i = 1; i < samples.size(); ++i)
    {
        EXPECT_EQ(samples[i].start, samples[i - 1].stop) << i;
        EXPECT_FALSE(samples[i].discontinuity) << i;
    }
}
} // namespace

TEST_F(QuickTimeDecoderTest, VideoAndSoundTracksBecomePinsInMovieOrder)
{
    // The text track gets no pin.
    EXPECT_EQ(PinNames(Load(MediaPath("mov-h264-aac-text.mov"))),
              (std::vector<std::u16string>{u"Video Pin", u"Audio Pin"}));
    EXPECT_EQ(PinNames(Load(MediaPath("mov-aac.mov"))), (std::vector<std::u16string>{u"Audio Pin"}));

    IBaseFilter* filter = mFilters.front();
    IFileSourceFilter* file = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_PPV_ARGS(&file)), S_OK);
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE type{};
    ASSERT_EQ(file->GetCurFile(&name, &type), S_OK);
    const std::string path = MediaPath("mov-h264-aac-text.mov");
    EXPECT_EQ(std::u16string(name), std::u16string(path.begin(), path.end()));
    EXPECT_EQ(type.majortype, MEDIATYPE_Stream);
    CoTaskMemFree(name);
    // A second movie would leave the pins of the first reading freed tracks.
    EXPECT_EQ(file->Load(u"/tmp/other.mov", nullptr), E_UNEXPECTED);
    EXPECT_EQ(PinNames(filter).size(), 2u);
    file->Release();
}

TEST_F(QuickTimeDecoderTest, PinsOfferFramesAtTheMoviesRateAndPcmOfItsSound)
{
    for (const SClip& clip : kClips)
    {
        SCOPED_TRACE(clip.clip);
        IBaseFilter* filter = Load(MediaPath(clip.clip));
        CMediaType video = FirstType(filter, 0);
        ASSERT_EQ(*video.FormatType(), FORMAT_VideoInfo2);
        EXPECT_EQ(UDirectShowUtils::GetColorFormat(&video), ColorRgba32);
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(video.Format());
        EXPECT_EQ(info->bmiHeader.biWidth, clip.width);
        EXPECT_EQ(info->bmiHeader.biHeight, -clip.height);
        EXPECT_EQ(info->AvgTimePerFrame, clip.frameTime);
        EXPECT_EQ(info->dwPictAspectRatioX, DWORD(clip.width));
        EXPECT_EQ(info->dwPictAspectRatioY, DWORD(clip.height));
        // Bits per second.
        EXPECT_NEAR(double(info->dwBitRate), clip.width * clip.height * 4 * 8 * (1e7 / clip.frameTime), 1e3);

        CMediaType sound = FirstType(filter, 1);
        ASSERT_EQ(*sound.FormatType(), FORMAT_WaveFormatEx);
        EXPECT_EQ(*sound.Subtype(), MEDIASUBTYPE_PCM);
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(sound.Format());
        EXPECT_EQ(wave->nChannels, clip.channels);
        EXPECT_EQ(wave->nSamplesPerSec, DWORD(clip.rate));
        EXPECT_EQ(wave->wBitsPerSample, 16);
        EXPECT_EQ(wave->nBlockAlign, 2 * clip.channels);
        EXPECT_EQ(wave->nAvgBytesPerSec, DWORD(2 * clip.channels * clip.rate));
        EXPECT_EQ(sound.GetSampleSize(), ULONG(2 * clip.channels * clip.rate));
    }
}

TEST_F(QuickTimeDecoderTest, PlaysEveryFrameAndTheWholeSoundOfTheClips)
{
    for (const SClip& clip : kClips)
    {
        SCOPED_TRACE(clip.clip);
        const std::string path = MediaPath(clip.clip);
        CSourceGraph graph(Load(path));
        ASSERT_EQ(graph.Connect(), S_OK);
        ASSERT_EQ(graph.RunToCompletion(20000), S_OK);

        const std::vector<SReceivedSample> frames = graph.Sink(0)->Samples();
        ASSERT_EQ(int(frames.size()), std::stoi(Probe(path, "v", "nb_read_packets", true)));
        ExpectContiguousFromZero(frames);
        EXPECT_NEAR(frames.back().stop * 1e-7, std::stod(Probe(path, "v", "duration")), 1e-3);
        const size_t rowBytes = size_t(clip.width) * 4;
        EXPECT_EQ(frames.front().data.size(), rowBytes * clip.height);
        EXPECT_LE(
            WorstDifference(frames, Decoded(path, "v", "bgra"), rowBytes, rowBytes, size_t(clip.height)), 2);

        const std::vector<SReceivedSample> sound = graph.Sink(1)->Samples();
        ExpectContiguousFromZero(sound);
        const std::string pcm = Joined(sound);
        const std::string theirs = Decoded(path, "a", "s16le");
        if (clip.pcm)
        {
            EXPECT_TRUE(pcm == theirs) << pcm.size() << " bytes, ffmpeg's " << theirs.size();
        }
        else
        {
            // Within one block of the coded sound.
            EXPECT_LE(std::abs(double(pcm.size()) - double(theirs.size())), 1024.0 * 2 * clip.channels);
        }
        EXPECT_NEAR(sound.back().stop * 1e-7, std::stod(Probe(path, "a", "duration")), 1e-3);
    }
}

TEST_F(QuickTimeDecoderTest, FramesFillTheRowsOfTheirColourAndNoMore)
{
    // 171 pixels: the movie's rows are padded to 16 bytes, the frame's to 4 (RGB24) or not at all (RGB565).
    const std::string path = MediaPath("mov-mpeg4-odd-pcm.mov");
    struct SCase
    {
        EColorFormat color;
        const char* ffmpeg;
        size_t rowBytes;
        size_t stride;
    };
    for (SCase c : {SCase{ColorRgb24, "bgr24", 513, 516}, SCase{ColorRgb565, "rgb565le", 342, 342}})
    {
        SCOPED_TRACE(c.ffmpeg);
        CSourceGraph graph(Load(path));
        CMediaType type(&MEDIATYPE_Video);
        UDirectShowUtils::MakeVideoInfo(&type, c.color, true, 171, 97);
        ASSERT_EQ(graph.Connect({&type}), S_OK);
        ASSERT_EQ(graph.RunToCompletion(20000), S_OK);
        const std::vector<SReceivedSample> frames = graph.Sink(0)->Samples();
        ASSERT_EQ(frames.size(), 90u);
        EXPECT_EQ(frames.front().data.size(), c.stride * 97);
        // Colours through 5 and 6 bits are near, not equal.
        EXPECT_LE(WorstDifference(frames, Decoded(path, "v", c.ffmpeg), c.rowBytes, c.stride, 97),
                  c.color == ColorRgb24 ? 2 : 0x84);
    }
}

TEST_F(QuickTimeDecoderTest, SoundThatDoesNotFitTheBufferComesOutOverSeveralReads)
{
    for (const char* clip : {"mov-mpeg4-pcm.mov", "mov-aac.mov"})
    {
        SCOPED_TRACE(clip);
        CQuickTimeMovie movie;
        movie.SetFilePath(MediaPath(clip).c_str());
        ASSERT_TRUE(movie.Open());
        CQuickTimeTrack* track = nullptr;
        for (int i = 0; i < movie.GetTrackCount(); ++i)
            if (movie.GetTrack(i)->GetType() == SoundMediaType)
                track = movie.GetTrack(i);
        ASSERT_TRUE(track && track->IsOpen());
        std::string pcm;
        std::vector<BYTE> buffer(1000);
        double expected = 0;
        int reads = 0;
        for (;;)
        {
            int size = int(buffer.size());
            double start = 0, end = 0;
            bool continuous = false;
            if (!track->Read(buffer.data(), size, start, end, continuous))
                break;
            ++reads;
            ASSERT_LE(size, 1000);
            EXPECT_TRUE(continuous);
            EXPECT_NEAR(start, expected, 1e-9);
            expected = end;
            pcm.append(reinterpret_cast<const char*>(buffer.data()), size_t(size));
        }
        const std::string theirs = Decoded(MediaPath(clip), "a", "s16le");
        EXPECT_GT(reads, int(theirs.size() / 1000));
        EXPECT_LE(std::abs(double(pcm.size()) - double(theirs.size())), 1024.0 * 4);
        if (std::string(clip) == "mov-mpeg4-pcm.mov")
        {
            EXPECT_TRUE(pcm == theirs);
        }
        // Coded sound may convert to a little more than its media time: within one block.
        EXPECT_NEAR(expected, std::stod(Probe(MediaPath(clip), "a", "duration")), 1024.0 / 44100);
    }
}

TEST_F(QuickTimeDecoderTest, SeekingWhilePausedStartsThePinsAtTheNewPosition)
{
    IBaseFilter* filter = Load(MediaPath("mov-mpeg4-pcm.mov"));
    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_PPV_ARGS(&seeking)), S_OK);
    LONGLONG duration = 0;
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_NEAR(duration * 1e-7, std::stod(Probe(MediaPath("mov-mpeg4-pcm.mov"), "v", "duration")), 0.05);

    CSourceGraph graph(filter);
    ASSERT_EQ(graph.Connect(), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Pause()));
    // Paused: each sink holds its first sample, and each pin waits for a buffer.
    for (int wait = 0;
         wait < 1000 && (graph.Sink(0)->FirstSampleCount() == 0 || graph.Sink(1)->FirstSampleCount() == 0);
         ++wait)
        Sleep(5);
    LONGLONG current = 10000000, stop = 15000000;
    ASSERT_EQ(seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop,
                                    AM_SEEKING_AbsolutePositioning),
              S_OK);
    ASSERT_EQ(graph.RunToCompletion(20000), S_OK);
    seeking->Release();

    // The frames read before the seek, then a jump to 1 s, marked, and on to the stop.
    const std::vector<SReceivedSample> frames = graph.Sink(0)->Samples();
    auto jump = std::find_if(frames.begin(), frames.end(),
                             [](const SReceivedSample& s) { return s.start == 10000000; });
    ASSERT_NE(jump, frames.end());
    EXPECT_TRUE(jump->discontinuity);
    EXPECT_LE(jump - frames.begin(), 3);
    for (auto next = jump + 1; next != frames.end(); ++next)
        EXPECT_EQ(next->start, (next - 1)->stop);
    EXPECT_LT(frames.back().start, 15000000);
    EXPECT_GE(frames.back().stop, 15000000);
    const std::vector<SReceivedSample> sound = graph.Sink(1)->Samples();
    ASSERT_FALSE(sound.empty());
    EXPECT_GE(sound.back().stop, 15000000);
    EXPECT_LT(sound.back().stop, 15000000 + 10000000);
}

TEST_F(QuickTimeDecoderTest, FilesWithoutAReadableMovieFailTheLoad)
{
    const std::string folder = TemporaryFolder();
    const std::string text = folder + "/text.mov";
    FILE* file = fopen(text.c_str(), "w");
    fputs("not a movie", file);
    fclose(file);
    for (const std::string& path : {folder + "/missing.mov", text})
    {
        HRESULT hr = S_OK;
        IBaseFilter* filter = Load(path, &hr);
        EXPECT_EQ(hr, VFW_E_INVALID_FILE_FORMAT) << path;
        EXPECT_TRUE(PinNames(filter).empty());
    }
    std::remove(text.c_str());
    rmdir(folder.c_str());
}

TEST_F(QuickTimeDecoderTest, TruncatedMoviesEndTheirStreamsCleanly)
{
    for (const char* clip : {"mov-h264-aac-truncated.mov", "mov-mpeg4-pcm-truncated.mov"})
    {
        SCOPED_TRACE(clip);
        HRESULT hr = S_OK;
        IBaseFilter* filter = Load(MediaPath(clip), &hr);
        if (FAILED(hr))
        {
            EXPECT_TRUE(PinNames(filter).empty());
            continue;
        }
        CSourceGraph graph(filter);
        ASSERT_EQ(graph.Connect(), S_OK);
        EXPECT_EQ(graph.RunToCompletion(20000), S_OK);
        const size_t frames = graph.Sink(0)->SampleCount();
        std::string whole = MediaPath(clip);
        whole.erase(whole.find("-truncated"), 10);
        EXPECT_LT(frames, size_t(std::stoi(Probe(whole, "v", "nb_read_packets", true))));
    }
}

TEST_F(QuickTimeDecoderTest, WithoutTheMovieToolboxEveryLoadFails)
{
    quicktime::client::SetRuntimeLibrary("libno-movie-toolbox.so");
    HRESULT hr = S_OK;
    IBaseFilter* filter = Load(MediaPath("mov-h264-aac.mov"), &hr);
    quicktime::client::SetRuntimeLibrary(QUICKTIME_RUNTIME_LIBRARY);
    EXPECT_EQ(hr, VFW_E_CANNOT_LOAD_SOURCE_FILTER);
    EXPECT_TRUE(PinNames(filter).empty());
}
