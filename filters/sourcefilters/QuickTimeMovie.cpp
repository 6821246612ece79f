#include "filters/sourcefilters/QuickTimeMovie.h"

#include "filters/sourcefilters/QuickTimeTrack.h"

#include <algorithm>

CQuickTimeSession::CQuickTimeSession()
{
    if (InitializeQTML(0) != noErr)
        return;
    if (EnterMovies() != noErr)
    {
        TerminateQTML();
        return;
    }
    mStarted = true;
}

CQuickTimeSession::~CQuickTimeSession()
{
    if (!mStarted)
        return;
    ExitMovies();
    TerminateQTML();
}

CQuickTimeMovie::~CQuickTimeMovie()
{
    CQuickTimeMovie::Close();
}

bool CQuickTimeMovie::Open()
{
    Close();
    if (!mSession.IsStarted())
        return false;
    FSSpec spec;
    OSErr error = NativePathNameToFSSpec(mPath.c_str(), &spec, 0);
    if (error == noErr)
        error = OpenMovieFile(&spec, &mFile, fsRdPerm);
    if (error == noErr)
    {
        short resource = 0;
        error = NewMovieFromFile(&mMovie, mFile, &resource, nullptr, newMovieActive, nullptr);
    }
    if (error != noErr || !mMovie)
    {
        Close();
        return false;
    }
    const SInt32 count = GetMovieTrackCount(mMovie);
    for (SInt32 index = 1; index <= count; ++index)
    {
        Track track = GetMovieIndTrack(mMovie, index);
        OSType type = 0;
        GetMediaHandlerDescription(GetTrackMedia(track), &type, nullptr, nullptr);
        CQuickTimeTrack* made = nullptr;
        if (type == VideoMediaType)
            made = new CQuickTimeVideoTrack(mMovie, track);
        else if (type == SoundMediaType)
            made = new CQuickTimeAudioTrack(mMovie, track);
        else
            continue;
        // A track that does not open still gets its place: its reader ends at once.
        made->Open();
        mTracks.Add(made);
    }
    return true;
}

void CQuickTimeMovie::Close()
{
    for (int i = mTracks.GetItemCount() - 1; i >= 0; --i)
    {
        auto* track = static_cast<CQuickTimeTrack*>(mTracks.GetAt(i));
        track->Close();
        delete track;
    }
    mTracks.RemoveAll();
    if (mMovie)
        DisposeMovie(mMovie);
    mMovie = nullptr;
    if (mFile)
        CloseMovieFile(mFile);
    mFile = 0;
}

CQuickTimeTrack* CQuickTimeMovie::GetTrack(int index) const
{
    return static_cast<CQuickTimeTrack*>(mTracks.GetAt(index));
}

double CQuickTimeMovie::GetDuration()
{
    double longest = 0;
    for (int i = 0; i < mTracks.GetItemCount(); ++i)
        longest = std::max(longest, GetTrack(i)->GetDuration());
    return longest;
}

double CQuickTimeMovie::GetCurrentTime()
{
    for (int i = 0; i < mTracks.GetItemCount(); ++i)
        if (GetTrack(i)->IsOpen())
            return GetTrack(i)->GetCurrentTime();
    return 0;
}

double CQuickTimeMovie::GetStopTime()
{
    double latest = 0;
    for (int i = 0; i < mTracks.GetItemCount(); ++i)
        latest = std::max(latest, GetTrack(i)->GetStopTime());
    return latest;
}

void CQuickTimeMovie::SetCurrentTime(double seconds)
{
    for (int i = 0; i < mTracks.GetItemCount(); ++i)
        GetTrack(i)->SetCurrentTime(seconds);
}

void CQuickTimeMovie::SetStopTime(double seconds)
{
    for (int i = 0; i < mTracks.GetItemCount(); ++i)
        GetTrack(i)->SetStopTime(seconds);
}
