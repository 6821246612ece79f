#pragma once

// A QuickTime movie opened through the movie toolbox, loaded at run time: the session that starts and
// ends the toolbox's use, the movie file and its video and sound tracks in movie order.

#include "corekit/PointerList.h"
#include "quicktime/QuickTime.h"

#include <string>

class CQuickTimeTrack;

// Starts the media layer and enters the movie toolbox while it lives; without the runtime nothing starts.
class CQuickTimeSession
{
public:
    CQuickTimeSession();
    ~CQuickTimeSession();
    CQuickTimeSession(const CQuickTimeSession&) = delete;
    CQuickTimeSession& operator=(const CQuickTimeSession&) = delete;

    bool IsStarted() const { return mStarted; }

private:
    bool mStarted = false;
};

// A movie by path, with its times in seconds.
class CQuickTimeMovieBase
{
public:
    CQuickTimeMovieBase() = default;
    CQuickTimeMovieBase(const CQuickTimeMovieBase&) = delete;
    CQuickTimeMovieBase& operator=(const CQuickTimeMovieBase&) = delete;
    virtual ~CQuickTimeMovieBase() = default;

    void SetFilePath(const char* path) { mPath = path ? path : ""; }
    const char* GetFilePath() const { return mPath.c_str(); }

    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual double GetDuration() = 0;
    virtual double GetCurrentTime() = 0;
    virtual double GetStopTime() = 0;
    virtual void SetCurrentTime(double seconds) = 0;
    virtual void SetStopTime(double seconds) = 0;

protected:
    std::string mPath;
};

class CQuickTimeMovie : public CQuickTimeMovieBase
{
public:
    CQuickTimeMovie() = default;
    ~CQuickTimeMovie() override;

    bool IsStarted() const { return mSession.IsStarted(); }

    // Opens the file read-only and makes a track for each video and sound track, opened; false when no
    // movie could be made from the file.
    bool Open() override;
    // Closes and deletes the tracks, disposes the movie and closes the file.
    void Close() override;

    // The longest track, the latest stop, the position of the first open track.
    double GetDuration() override;
    double GetCurrentTime() override;
    double GetStopTime() override;
    // Every track.
    void SetCurrentTime(double seconds) override;
    void SetStopTime(double seconds) override;

    int GetTrackCount() const { return mTracks.GetItemCount(); }
    CQuickTimeTrack* GetTrack(int index) const;

private:
    CQuickTimeSession mSession;
    short mFile = 0;
    Movie mMovie = nullptr;
    CPointerList mTracks; // owned CQuickTimeTrack objects
};
