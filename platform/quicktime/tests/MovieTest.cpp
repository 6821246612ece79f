#include "MovieFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
struct SVideoClip
{
    const char* clip;
    int width;
    int height;
};

const SVideoClip kVideoClips[] = {
    {"mov-h264-aac.mov", 320, 240},
    {"mov-mpeg4-pcm.mov", 176, 144},
    {"mov-mpeg4-odd-pcm.mov", 171, 97},
    {"mov-h264-aac-text.mov", 160, 120},
};

struct SFrameTime
{
    TimeValue time;
    TimeValue duration;
};

class CVideoTest : public CMovieTest
{
protected:
    // The frames' movie times, stepping from the end of each frame to the next, as a reader does.
    static std::vector<SFrameTime> FrameTimes(Movie movie)
    {
        std::vector<SFrameTime> frames;
        const OSType visual = VisualMediaCharacteristic;
        TimeValue time = 0;
        for (;;)
        {
            TimeValue found = -1, duration = 0;
            GetMovieNextInterestingTime(movie, nextTimeMediaSample | nextTimeEdgeOK, 1, &visual, time, fixed1,
                                        &found, &duration);
            if (found < 0 || frames.size() > 100000)
                break;
            frames.push_back({found, duration});
            time = found + duration;
        }
        return frames;
    }

    // A world of the movie's box that the movie draws into.
    static GWorldPtr MakeWorld(Movie movie, OSType format)
    {
        Rect box;
        GetMovieBox(movie, &box);
        GWorldPtr world = nullptr;
        EXPECT_EQ(QTNewGWorld(&world, format, &box, nullptr, nullptr, 0), noErr);
        SetMovieGWorld(movie, world, nullptr);
        return world;
    }

    static bool Draw(Movie movie, TimeValue time)
    {
        SetMovieTimeValue(movie, time);
        MoviesTask(movie, 0);
        return GetMoviesError() == noErr;
    }

    // The largest difference of a byte between the world's rows and the packed frame.
    static int Difference(GWorldPtr world, const char* frame, int rowBytes, int height)
    {
        PixMapHandle pixels = GetGWorldPixMap(world);
        EXPECT_TRUE(LockPixels(pixels));
        const auto* base = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels));
        const SInt32 stride = QTGetPixMapHandleRowBytes(pixels);
        int largest = 0;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < rowBytes; ++x)
                largest = std::max(
                    largest, std::abs(int(base[y * stride + x]) - int(uint8_t(frame[y * rowBytes + x]))));
        }
        UnlockPixels(pixels);
        return largest;
    }
};

TEST_F(CVideoTest, MoviesHaveTheTracksSizesAndDurationsFfprobeGives)
{
    for (const SVideoClip& clip : kVideoClips)
    {
        SCOPED_TRACE(clip.clip);
        Movie movie = Open(clip.clip);
        ASSERT_TRUE(movie);
        Rect box;
        GetMovieBox(movie, &box);
        EXPECT_EQ(box.right - box.left, clip.width);
        EXPECT_EQ(box.bottom - box.top, clip.height);

        Media video = MediaOf(movie, VideoMediaType);
        ASSERT_TRUE(video);
        EXPECT_EQ(GetMediaSampleCount(video), std::stoi(Probe(clip.clip, "v", "nb_read_packets", true)));
        const double videoSeconds = double(GetMediaDuration(video)) / GetMediaTimeScale(video);
        EXPECT_NEAR(videoSeconds, std::stod(Probe(clip.clip, "v", "duration")), 1e-3);

        Media sound = MediaOf(movie, SoundMediaType);
        ASSERT_TRUE(sound);
        EXPECT_EQ(GetMediaTimeScale(sound), std::stoi(Probe(clip.clip, "a", "sample_rate")));
        EXPECT_NEAR(double(GetMediaDuration(sound)) / GetMediaTimeScale(sound),
                    std::stod(Probe(clip.clip, "a", "duration")), 1e-3);

        const double movieSeconds = double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
        EXPECT_NEAR(movieSeconds,
                    std::max(videoSeconds, double(GetMediaDuration(sound)) / GetMediaTimeScale(sound)),
                    1.0 / GetMovieTimeScale(movie));
    }
}

TEST_F(CVideoTest, TracksComeInFileOrderAndOnlyVideoIsVisual)
{
    Movie movie = Open("mov-h264-aac-text.mov");
    ASSERT_TRUE(movie);
    ASSERT_EQ(GetMovieTrackCount(movie), 3);
    const OSType expected[] = {VideoMediaType, SoundMediaType, TextMediaType};
    for (SInt32 index = 1; index <= 3; ++index)
    {
        OSType type = 0;
        GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(movie, index)), &type, nullptr, nullptr);
        EXPECT_EQ(type, expected[index - 1]);
    }
    // The text samples start between frames; they are no frames.
    EXPECT_EQ(FrameTimes(movie).size(), 48u);
    EXPECT_EQ(GetMovieIndTrack(movie, 0), nullptr);
    EXPECT_EQ(GetMoviesError(), badTrackIndex);
    EXPECT_EQ(GetMovieIndTrack(movie, 4), nullptr);
}

TEST_F(CVideoTest, FramesReadOneAfterAnotherAreFfmpegsFramesInOrder)
{
    for (const SVideoClip& clip : kVideoClips)
    {
        SCOPED_TRACE(clip.clip);
        Movie movie = Open(clip.clip);
        ASSERT_TRUE(movie);
        const std::vector<SFrameTime> frames = FrameTimes(movie);
        ASSERT_EQ(int(frames.size()), std::stoi(Probe(clip.clip, "v", "nb_read_packets", true)));
        // Without gaps from 0 to the video's end.
        EXPECT_EQ(frames.front().time, 0);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].time, frames[i - 1].time + frames[i - 1].duration);
        Media video = MediaOf(movie, VideoMediaType);
        EXPECT_NEAR(double(frames.back().time + frames.back().duration) / GetMovieTimeScale(movie),
                    double(GetMediaDuration(video)) / GetMediaTimeScale(video), 1e-3);

        const std::string decoded = DecodedFrames(clip.clip, "bgra");
        const int rowBytes = clip.width * 4;
        const size_t frameBytes = size_t(rowBytes) * clip.height;
        ASSERT_EQ(decoded.size(), frameBytes * frames.size());
        GWorldPtr world = MakeWorld(movie, k32BGRAPixelFormat);
        int worst = 0;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            ASSERT_TRUE(Draw(movie, frames[i].time)) << "frame " << i;
            worst =
                std::max(worst, Difference(world, decoded.data() + i * frameBytes, rowBytes, clip.height));
        }
        EXPECT_LE(worst, 2);
        DisposeGWorld(world);
    }
}

TEST_F(CVideoTest, FramesDrawnInAnyOrderAreTheFramesAtThoseTimes)
{
    const SVideoClip& clip = kVideoClips[0]; // H.264 with reordered frames
    Movie movie = Open(clip.clip);
    ASSERT_TRUE(movie);
    const std::vector<SFrameTime> frames = FrameTimes(movie);
    const std::string decoded = DecodedFrames(clip.clip, "bgra");
    const int rowBytes = clip.width * 4;
    const size_t frameBytes = size_t(rowBytes) * clip.height;
    GWorldPtr world = MakeWorld(movie, k32BGRAPixelFormat);
    for (size_t index : {30u, 5u, 49u, 0u, 12u, 13u, 11u, 31u, 29u})
    {
        SCOPED_TRACE(index);
        // A time inside the frame shows it too.
        ASSERT_TRUE(Draw(movie, frames[index].time + frames[index].duration / 2));
        EXPECT_LE(Difference(world, decoded.data() + index * frameBytes, rowBytes, clip.height), 2);
    }
    // Past the end the last frame stays.
    ASSERT_TRUE(Draw(movie, GetMovieDuration(movie) + 1000));
    EXPECT_LE(Difference(world, decoded.data() + 49 * frameBytes, rowBytes, clip.height), 2);
    DisposeGWorld(world);
}

TEST_F(CVideoTest, EveryWorldFormatHoldsFfmpegsConversion)
{
    struct SFormat
    {
        OSType format;
        const char* ffmpeg;
        int rowBytes;     // of a frame 171 pixels wide, packed
        int largestError; // 16-bit RGB keeps 5 or 6 bits: one step of those is a byte difference of 64
        uint8_t black[4]; // the first pixel (or pair) of a new world
    };
    const SFormat formats[] = {
        {k16LE555PixelFormat, "rgb555le", 342, 64, {0, 0, 0, 0}},
        {k16LE565PixelFormat, "rgb565le", 342, 64, {0, 0, 0, 0}},
        {k24BGRPixelFormat, "bgr24", 513, 2, {0, 0, 0, 0}},
        {k32BGRAPixelFormat, "bgra", 684, 2, {0, 0, 0, 255}},
        {k32RGBAPixelFormat, "rgba", 684, 2, {0, 0, 0, 255}},
        {k32ABGRPixelFormat, "abgr", 684, 2, {255, 0, 0, 0}},
        {kUYVY422PixelFormat, "uyvy422", 344, 2, {128, 16, 128, 16}},
        {kYUVSPixelFormat, "yuyv422", 344, 2, {16, 128, 16, 128}},
        {kYVYU422PixelFormat, "yvyu422", 344, 2, {16, 128, 16, 128}},
    };
    const SVideoClip& clip = kVideoClips[2]; // odd width and height
    constexpr size_t kFrame = 10;
    Movie movie = Open(clip.clip);
    ASSERT_TRUE(movie);
    const std::vector<SFrameTime> frames = FrameTimes(movie);
    for (const SFormat& format : formats)
    {
        SCOPED_TRACE(format.ffmpeg);
        GWorldPtr world = MakeWorld(movie, format.format);
        PixMapHandle pixels = GetGWorldPixMap(world);
        const SInt32 stride = QTGetPixMapHandleRowBytes(pixels);
        const int rowBytes = format.rowBytes;
        EXPECT_EQ(stride % 16, 0);
        EXPECT_GE(stride, rowBytes);
        EXPECT_EQ(memcmp(GetPixBaseAddr(pixels), format.black, 4), 0);

        const std::string decoded = DecodedFrames(clip.clip, format.ffmpeg);
        ASSERT_EQ(decoded.size() % frames.size(), 0u);
        const size_t frameBytes = decoded.size() / frames.size();
        ASSERT_EQ(frameBytes, size_t(rowBytes) * clip.height);
        ASSERT_TRUE(Draw(movie, frames[kFrame].time));
        EXPECT_LE(Difference(world, decoded.data() + kFrame * frameBytes, rowBytes, clip.height),
                  format.largestError);
        DisposeGWorld(world);
    }
}

TEST_F(CVideoTest, InterestingTimesFollowTheirFlags)
{
    Movie movie = Open("mov-mpeg4-pcm.mov"); // 25 frames a second in a movie of 12800 units a second
    ASSERT_TRUE(movie);
    ASSERT_EQ(GetMovieTimeScale(movie), 12800);
    const OSType visual = VisualMediaCharacteristic;
    struct SCase
    {
        short flags;
        TimeValue from;
        Fixed rate;
        TimeValue time;
        TimeValue duration;
    };
    const SCase cases[] = {
        {nextTimeMediaSample, 0, fixed1, 512, 512},                // the next frame's start
        {nextTimeMediaSample | nextTimeEdgeOK, 0, fixed1, 0, 512}, // the frame that starts there
        {nextTimeStep | nextTimeEdgeOK, 700, fixed1, 1024, 512},   // from inside a frame: the next
        {nextTimeMediaSample, 1024, -fixed1, 512, 512},            // backward
        {nextTimeMediaSample | nextTimeEdgeOK, 1024, -fixed1, 1024, 512},
        {nextTimeMediaSample, 0, -fixed1, -1, 0},                     // nothing before the start
        {nextTimeMediaSample | nextTimeEdgeOK, 25600, fixed1, -1, 0}, // nothing after the end
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.flags << " from " << test.from);
        TimeValue time = 7, duration = 7;
        GetMovieNextInterestingTime(movie, test.flags, 1, &visual, test.from, test.rate, &time, &duration);
        EXPECT_EQ(GetMoviesError(), noErr);
        EXPECT_EQ(time, test.time);
        EXPECT_EQ(duration, test.duration);
    }
    // Sound samples of 1/44100 s in a movie of 1/12800 s units still step forward, never standing still.
    const OSType audible = AudioMediaCharacteristic;
    TimeValue time = 0, duration = 0;
    GetMovieNextInterestingTime(movie, nextTimeMediaSample, 1, &audible, 100, fixed1, &time, &duration);
    EXPECT_EQ(time, 101);
    EXPECT_EQ(duration, 1);
    // Edits and sync samples are not searched.
    GetMovieNextInterestingTime(movie, 1 << 3, 1, &visual, 0, fixed1, &time, &duration);
    EXPECT_EQ(GetMoviesError(), paramErr);
    EXPECT_EQ(time, -1);
}

TEST_F(CVideoTest, WhatCannotBeAMovieIsRefused)
{
    struct SCase
    {
        std::string path;
        OSErr error;
    };
    const SCase cases[] = {
        {MediaPath("no-such-clip.mov"), fnfErr},
        {MediaPath(".text.srt"), noMovieFound},                   // not a movie at all
        {MediaPath("mov-mpeg4-pcm-truncated.mov"), noMovieFound}, // cut before its movie atom
        {std::string(kFSSpecPathSize, 'x'), paramErr},            // longer than any path
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.path.substr(0, 200));
        FSSpec spec;
        short file = 0;
        Movie movie = nullptr;
        OSErr error = NativePathNameToFSSpec(test.path.c_str(), &spec, 0);
        if (error == noErr)
            error = OpenMovieFile(&spec, &file, fsRdPerm);
        if (error == noErr)
        {
            error = NewMovieFromFile(&movie, file, nullptr, nullptr, newMovieActive, nullptr);
            EXPECT_EQ(CloseMovieFile(file), noErr);
        }
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(movie, nullptr);
    }
    EXPECT_EQ(CloseMovieFile(1234), rfNumErr);

    // A disposed movie and its tracks are no longer followed.
    Movie movie = Open("mov-mpeg4-pcm.mov");
    Track track = GetMovieIndTrack(movie, 1);
    DisposeMovie(movie);
    mMovies.clear();
    EXPECT_EQ(GetMovieTrackCount(movie), 0);
    EXPECT_EQ(GetMoviesError(), invalidMovie);
    EXPECT_EQ(GetTrackMedia(track), nullptr);
    EXPECT_EQ(GetMoviesError(), invalidTrack);
}

TEST_F(CVideoTest, TruncatedMovieEndsWithAnErrorNotACrash)
{
    Movie movie = Open("mov-h264-aac-truncated.mov"); // its movie atom is whole, its data cut short
    ASSERT_TRUE(movie);
    const std::vector<SFrameTime> frames = FrameTimes(movie);
    ASSERT_EQ(frames.size(), 50u);
    GWorldPtr world = MakeWorld(movie, k32BGRAPixelFormat);
    size_t drawn = 0;
    while (drawn < frames.size() && Draw(movie, frames[drawn].time))
        ++drawn;
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, frames.size());
    EXPECT_EQ(GetMoviesError(), codecErr);
    DisposeGWorld(world);

    Media sound = MediaOf(movie, SoundMediaType);
    Handle data = NewHandle(0);
    TimeValue time = 0;
    OSErr error = noErr;
    for (int reads = 0; reads < 1000 && error == noErr; ++reads)
    {
        TimeValue first = 0, each = 0;
        SInt32 count = 0;
        error = GetMediaSample(sound, data, 0, nullptr, time, &first, &each, nullptr, nullptr, 0, &count,
                               nullptr);
        time = first + count * each;
    }
    EXPECT_EQ(error, eofErr);
    EXPECT_LT(time, GetMediaDuration(sound));
    DisposeHandle(data);
}

TEST_F(CVideoTest, AWorldOutlivesItsDisposalWhileAMovieDrawsIntoIt)
{
    Movie movie = Open("mov-mpeg4-pcm.mov");
    GWorldPtr world = MakeWorld(movie, k24BGRPixelFormat);
    PixMapHandle pixels = GetGWorldPixMap(world);
    DisposeGWorld(world);
    EXPECT_EQ(GetGWorldPixMap(world), nullptr);
    EXPECT_FALSE(LockPixels(pixels));
    EXPECT_EQ(GetPixBaseAddr(pixels), nullptr);
    EXPECT_TRUE(Draw(movie, 512)); // into the memory the movie still holds
    SetMovieGWorld(movie, nullptr, nullptr);
    EXPECT_TRUE(Draw(movie, 1024)); // nowhere
    GWorldPtr none = nullptr;
    const Rect empty = {0, 0, 0, 10};
    EXPECT_EQ(QTNewGWorld(&none, k24BGRPixelFormat, &empty, nullptr, nullptr, 0), paramErr);
    const Rect box = {0, 0, 10, 10};
    EXPECT_EQ(QTNewGWorld(&none, FOUR_CHAR_CODE("2vuy"), &box, nullptr, nullptr, 0), cDepthErr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CVideoTest, TheToolboxAnswersOnlyWhileEntered)
{
    Movie movie = Open("mov-mpeg4-pcm.mov");
    ExitMovies();
    EXPECT_EQ(GetMovieTrackCount(movie), 0);
    EXPECT_EQ(GetMoviesError(), movieToolboxUninitialized);
    FSSpec spec;
    EXPECT_EQ(NativePathNameToFSSpec("/tmp", &spec, 0), movieToolboxUninitialized);
    ASSERT_EQ(EnterMovies(), noErr);
    EXPECT_EQ(GetMovieTrackCount(movie), 2);
}

// One thread draws every frame while another reads all the sound, as a source filter's pins do.
TEST_F(CVideoTest, VideoAndSoundReadAtOnceFromTwoThreads)
{
    Movie movie = Open("mov-h264-aac.mov");
    ASSERT_TRUE(movie);
    const std::vector<SFrameTime> frames = FrameTimes(movie);
    Media sound = MediaOf(movie, SoundMediaType);
    GWorldPtr world = MakeWorld(movie, k32BGRAPixelFormat);
    size_t drawn = 0;
    std::thread video(
        [&]
        {
            while (drawn < frames.size() && Draw(movie, frames[drawn].time))
                ++drawn;
        });
    TimeValue time = 0;
    Handle data = NewHandle(0);
    std::thread audio(
        [&]
        {
            while (time < GetMediaDuration(sound))
            {
                TimeValue first = 0, each = 0;
                SInt32 count = 0;
                if (GetMediaSample(sound, data, 0, nullptr, time, &first, &each, nullptr, nullptr, 0, &count,
                                   nullptr) != noErr)
                    break;
                time = first + count * each;
            }
        });
    video.join();
    audio.join();
    EXPECT_EQ(drawn, frames.size());
    EXPECT_GE(time, GetMediaDuration(sound));
    DisposeHandle(data);
    DisposeGWorld(world);
}
} // namespace
