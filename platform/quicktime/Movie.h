#pragma once

// A movie made from a file: its tracks in file order, each with its media, and the movie's own time
// scale, in which the tracks are placed by their start times. The tables are fixed once it is made; the
// drawing state (world, movie time, what each track last drew) is held under the movie's lock.

#include "quicktime/GWorld.h"
#include "quicktime/Media.h"
#include "quicktime/VideoDecoder.h"

#include <memory>
#include <mutex>
#include <vector>

namespace quicktime
{
class CMovie;

class CTrack
{
public:
    CMedia& GetMedia() { return mMedia; }
    const CMedia& GetMedia() const { return mMedia; }
    // Media time to movie time and back (rounded down).
    int64_t ToMovie(int64_t mediaTime) const;
    int64_t ToMedia(int64_t movieTime) const;
    // The sample whose start is the next interesting time after (or at, with edge) movieTime, searching
    // forward or backward; false when there is none. Start and duration in movie time.
    bool FindSample(int64_t movieTime, bool forward, bool edge, int64_t& start, int64_t& duration) const;

private:
    friend class CMovie;
    CMedia mMedia;
    int64_t mOffset = 0; // movie time of media time 0
    TimeScale mMovieScale = 600;
    // Drawing, under the movie's lock.
    std::unique_ptr<CVideoDecoder> mDecoder;
    size_t mDrawnFrame = SIZE_MAX;
    const CGWorld* mDrawnWorld = nullptr;
};

class CMovie
{
public:
    // noMovieFound for a file that holds no movie.
    static OSErr Make(std::shared_ptr<const CMovieFile> file, bool active, std::shared_ptr<CMovie>& movie);

    size_t GetTrackCount() const { return mTracks.size(); }
    CTrack& GetTrack(size_t index) { return *mTracks[index]; }
    TimeScale GetTimeScale() const { return mTimeScale; }
    int64_t GetDuration() const { return mDuration; }
    Rect GetBox() const { return mBox; }

    void SetWorld(std::shared_ptr<CGWorld> world);
    void SetTime(int64_t time);
    // Draws what the video tracks show at the movie time; an error for a frame that cannot be decoded.
    OSErr Task();

private:
    std::vector<std::unique_ptr<CTrack>> mTracks;
    TimeScale mTimeScale = 600;
    int64_t mDuration = 0;
    Rect mBox{};
    bool mActive = false;
    std::mutex mDrawing;
    std::shared_ptr<CGWorld> mWorld;
    int64_t mTime = 0;
};
} // namespace quicktime
