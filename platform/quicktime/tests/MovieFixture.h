#pragma once

// Shared by the movie toolbox tests: the toolbox started and entered for each test, the clips of
// scripts/make-test-media, and what Debian's ffmpeg and ffprobe say about them.

#include "quicktime/QuickTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline std::string MediaPath(const std::string& name)
{
    const char* folder = getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + name;
}

// The command's standard output; fails the test when it does not end with status 0.
inline std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[65536];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// One value of ffprobe's first stream of a kind ("v" or "a"), as text.
inline std::string Probe(const std::string& clip, const char* kind, const char* entry,
                         bool countPackets = false)
{
    std::string output = Run("ffprobe -v error -select_streams " + std::string(kind) + ":0 " +
                             (countPackets ? "-count_packets " : "") + "-show_entries stream=" + entry +
                             " -of default=nw=1:nk=1 '" + MediaPath(clip) + "'");
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// The clip's first video stream as ffmpeg decodes it, every frame in the pixel format, rows packed.
inline std::string DecodedFrames(const std::string& clip, const char* pixelFormat)
{
    return Run("ffmpeg -v error -nostdin -i '" + MediaPath(clip) + "' -map 0:v:0 -f rawvideo -pix_fmt " +
               pixelFormat + " -");
}

// The clip's first sound stream as ffmpeg decodes it: 16-bit little-endian samples.
inline std::string DecodedSound(const std::string& clip)
{
    return Run("ffmpeg -v error -nostdin -i '" + MediaPath(clip) + "' -map 0:a:0 -f s16le -");
}

class CMovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitializeQTML(0), noErr);
        ASSERT_EQ(EnterMovies(), noErr);
    }
    void TearDown() override
    {
        for (Movie movie : mMovies)
            DisposeMovie(movie);
        ExitMovies();
        TerminateQTML();
    }

    // The clip's movie, disposed after the test; null (with the error in result) when it cannot be made.
    Movie Open(const std::string& clip, OSErr* result = nullptr)
    {
        FSSpec spec;
        short file = 0;
        Movie movie = nullptr;
        OSErr error = NativePathNameToFSSpec(MediaPath(clip).c_str(), &spec, 0);
        if (error == noErr)
            error = OpenMovieFile(&spec, &file, fsRdPerm);
        if (error == noErr)
        {
            short resource = 0;
            error = NewMovieFromFile(&movie, file, &resource, nullptr, newMovieActive, nullptr);
            CloseMovieFile(file);
        }
        if (result)
            *result = error;
        else
            EXPECT_EQ(error, noErr) << clip;
        if (movie)
            mMovies.push_back(movie);
        return movie;
    }

    // The media of the movie's first track of a type.
    static Media MediaOf(Movie movie, OSType type)
    {
        for (SInt32 index = 1; index <= GetMovieTrackCount(movie); ++index)
        {
            Media media = GetTrackMedia(GetMovieIndTrack(movie, index));
            OSType mediaType = 0;
            GetMediaHandlerDescription(media, &mediaType, nullptr, nullptr);
            if (mediaType == type)
                return media;
        }
        return nullptr;
    }

    std::vector<Movie> mMovies;
};
