#include "quicktime/Movie.h"

#include "quicktime/Toolbox.h"

extern "C"
{
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

namespace quicktime
{
namespace
{
constexpr TimeScale kDefaultTimeScale = 600;

// The live object of a handle; null, with the error recorded, when there is none.
template <typename T>
std::shared_ptr<T> FindLive(const CRegistry<T>& registry, const void* handle, OSErr missing)
{
    if (CheckEntered() != noErr)
        return nullptr;
    std::shared_ptr<T> object = registry.Find(handle);
    if (!object)
        SetMoviesError(missing);
    return object;
}

std::shared_ptr<CMovie> FindMovie(Movie theMovie)
{
    return FindLive(Toolbox().movies, theMovie, invalidMovie);
}

std::shared_ptr<CTrack> FindTrack(Track theTrack)
{
    return FindLive(Toolbox().tracks, theTrack, invalidTrack);
}

std::shared_ptr<CMedia> FindMedia(Media theMedia)
{
    return FindLive(Toolbox().media, theMedia, invalidMedia);
}

TimeValue ClampTime(int64_t time)
{
    return TimeValue(std::clamp<int64_t>(time, INT_MIN, INT_MAX));
}

bool IsSelected(const CMedia& media, short count, const OSType* types)
{
    if (count <= 0 || !types)
        return true;
    for (short i = 0; i < count; ++i)
    {
        const OSType wanted = types[i];
        if (wanted == media.GetType() ||
            (wanted == VisualMediaCharacteristic && media.GetType() == VideoMediaType) ||
            (wanted == AudioMediaCharacteristic && media.GetType() == SoundMediaType))
            return true;
    }
    return false;
}
} // namespace

int64_t CTrack::ToMovie(int64_t mediaTime) const
{
    return mOffset + av_rescale_rnd(mediaTime, mMovieScale, mMedia.GetTimeScale(), AV_ROUND_NEAR_INF);
}

int64_t CTrack::ToMedia(int64_t movieTime) const
{
    return av_rescale_rnd(movieTime - mOffset, mMedia.GetTimeScale(), mMovieScale, AV_ROUND_DOWN);
}

bool CTrack::FindSample(int64_t movieTime, bool forward, bool edge, int64_t& start, int64_t& duration) const
{
    // The media time scale may be finer than the movie's: several samples can start at one movie time,
    // so the search steps over samples by their movie times.
    const auto after = [&](int64_t time) { return edge ? time >= movieTime : time > movieTime; };
    const auto before = [&](int64_t time) { return edge ? time <= movieTime : time < movieTime; };
    SSampleSpan sample;
    const bool found = mMedia.SampleAt(std::max<int64_t>(0, ToMedia(movieTime)), sample);
    if (forward)
    {
        if (!found)
            return false;
        SSampleSpan previous = sample;
        while (mMedia.PreviousSample(previous) && after(ToMovie(previous.start)))
            sample = previous;
        while (!after(ToMovie(sample.start)))
        {
            if (!mMedia.NextSample(sample))
                return false;
        }
    }
    else
    {
        if (!found && !mMedia.LastSample(sample))
            return false;
        while (!before(ToMovie(sample.start)))
        {
            if (!mMedia.PreviousSample(sample))
                return false;
        }
        SSampleSpan next = sample;
        while (mMedia.NextSample(next) && before(ToMovie(next.start)))
            sample = next;
    }
    start = ToMovie(sample.start);
    // A sample shorter than a movie time unit lasts until the next one that starts later.
    int64_t end = ToMovie(sample.start + sample.duration);
    for (SSampleSpan next = sample; end == start && mMedia.NextSample(next);)
        end = ToMovie(next.start + next.duration);
    duration = end - start;
    return true;
}

OSErr CMovie::Make(std::shared_ptr<const CMovieFile> file, bool active, std::shared_ptr<CMovie>& movie)
{
    std::unique_ptr<CDemuxer> demuxer = CDemuxer::Open(file);
    if (!demuxer)
        return noMovieFound;
    AVFormatContext* format = demuxer->GetFormat();
    // Fills in what the sample descriptions leave out; a movie whose data is cut short still opens.
    avformat_find_stream_info(format, nullptr);

    auto made = std::make_shared<CMovie>();
    made->mActive = active;
    std::vector<int64_t> starts; // of each track, in microseconds
    for (unsigned i = 0; i < format->nb_streams; ++i)
    {
        const AVStream& stream = *format->streams[i];
        auto track = std::make_unique<CTrack>();
        if (!track->mMedia.Build(stream, file))
            continue;
        starts.push_back(av_rescale_q(track->mMedia.GetDisplayOrigin(), stream.time_base, AV_TIME_BASE_Q));
        made->mTracks.push_back(std::move(track));
    }
    if (made->mTracks.empty())
        return noMovieFound;

    // The movie counts in its first video track's time scale, so that frames fall on whole units, unless
    // its duration would not fit; then in the usual 600 units a second.
    const int64_t start = *std::min_element(starts.begin(), starts.end());
    int64_t longest = 0; // microseconds
    for (size_t i = 0; i < made->mTracks.size(); ++i)
    {
        const CMedia& media = made->mTracks[i]->mMedia;
        longest = std::max(longest, starts[i] - start +
                                        av_rescale(media.GetDuration(), AV_TIME_BASE, media.GetTimeScale()));
    }
    made->mTimeScale = kDefaultTimeScale;
    for (const auto& track : made->mTracks)
    {
        if (track->mMedia.GetType() != VideoMediaType)
            continue;
        if (av_rescale(longest, track->mMedia.GetTimeScale(), AV_TIME_BASE) < INT_MAX)
            made->mTimeScale = track->mMedia.GetTimeScale();
        break;
    }
    for (size_t i = 0; i < made->mTracks.size(); ++i)
    {
        CTrack& track = *made->mTracks[i];
        track.mMovieScale = made->mTimeScale;
        track.mOffset = av_rescale(starts[i] - start, made->mTimeScale, AV_TIME_BASE);
        made->mDuration = std::max(made->mDuration, track.ToMovie(track.mMedia.GetDuration()));
        if (track.mMedia.GetType() == VideoMediaType)
        {
            made->mBox.right =
                short(std::clamp(track.mMedia.GetWidth(), int(made->mBox.right), int(SHRT_MAX)));
            made->mBox.bottom =
                short(std::clamp(track.mMedia.GetHeight(), int(made->mBox.bottom), int(SHRT_MAX)));
        }
    }
    made->mDuration = std::min<int64_t>(made->mDuration, INT_MAX);
    movie = std::move(made);
    return noErr;
}

void CMovie::SetWorld(std::shared_ptr<CGWorld> world)
{
    std::lock_guard lock(mDrawing);
    mWorld = std::move(world);
    // A new world may lie where the old one did: what was drawn is forgotten.
    for (const auto& track : mTracks)
        track->mDrawnWorld = nullptr;
}

void CMovie::SetTime(int64_t time)
{
    std::lock_guard lock(mDrawing);
    mTime = std::clamp<int64_t>(time, 0, mDuration);
}

OSErr CMovie::Task()
{
    std::lock_guard lock(mDrawing);
    if (!mWorld || !mActive)
        return noErr;
    OSErr result = noErr;
    for (const auto& pointer : mTracks)
    {
        CTrack& track = *pointer;
        const CMedia& media = track.mMedia;
        if (media.GetType() != VideoMediaType || media.GetFrameCount() == 0)
            continue;
        // The frame shown at the movie time: the last that starts at or before it.
        SSampleSpan frame;
        if (!media.SampleAt(std::max<int64_t>(0, track.ToMedia(mTime)), frame))
            media.LastSample(frame);
        bool shown = true;
        while (shown && track.ToMovie(frame.start) > mTime)
            shown = media.PreviousSample(frame);
        if (!shown)
            continue; // before the track's first frame
        for (SSampleSpan next = frame; media.NextSample(next) && track.ToMovie(next.start) <= mTime;)
            frame = next;
        if (frame.run == track.mDrawnFrame && track.mDrawnWorld == mWorld.get())
            continue;
        if (!track.mDecoder)
            track.mDecoder = std::make_unique<CVideoDecoder>(media);
        const AVFrame* decoded = track.mDecoder->Decode(frame.run);
        if (!decoded || !mWorld->Draw(*decoded))
        {
            track.mDrawnWorld = nullptr;
            result = codecErr;
            continue;
        }
        track.mDrawnFrame = frame.run;
        track.mDrawnWorld = mWorld.get();
    }
    return result;
}

OSErr NativePathNameToFSSpec(const char* inName, FSSpec* outFile, SInt32)
{
    if (CheckEntered() != noErr)
        return quicktime::GetMoviesError();
    if (!inName || !outFile || !*inName || strlen(inName) >= sizeof outFile->path)
        return SetMoviesError(paramErr);
    strcpy(outFile->path, inName);
    return SetMoviesError(noErr);
}

OSErr OpenMovieFile(const FSSpec* fileSpec, short* resRefNum, SInt8 permission)
{
    if (CheckEntered() != noErr)
        return quicktime::GetMoviesError();
    if (!fileSpec || !resRefNum || permission != fsRdPerm ||
        !memchr(fileSpec->path, 0, sizeof fileSpec->path))
        return SetMoviesError(paramErr);
    *resRefNum = 0;
    OSErr error = noErr;
    std::shared_ptr<CMovieFile> file = CMovieFile::Open(fileSpec->path, error);
    if (!file)
        return SetMoviesError(error);
    std::lock_guard lock(Toolbox().filesMutex);
    for (short number = 1; number < SHRT_MAX; ++number)
    {
        if (Toolbox().files.count(number))
            continue;
        Toolbox().files[number] = std::move(file);
        *resRefNum = number;
        return SetMoviesError(noErr);
    }
    return SetMoviesError(memFullErr);
}

OSErr CloseMovieFile(short resRefNum)
{
    if (CheckEntered() != noErr)
        return quicktime::GetMoviesError();
    std::lock_guard lock(Toolbox().filesMutex);
    return SetMoviesError(Toolbox().files.erase(resRefNum) ? noErr : rfNumErr);
}

OSErr NewMovieFromFile(Movie* theMovie, short resRefNum, short* resId, StringPtr resName, short newMovieFlags,
                       Boolean* dataRefWasChanged)
{
    if (CheckEntered() != noErr)
        return quicktime::GetMoviesError();
    if (!theMovie)
        return SetMoviesError(paramErr);
    *theMovie = nullptr;
    std::shared_ptr<CMovieFile> file;
    {
        std::lock_guard lock(Toolbox().filesMutex);
        auto found = Toolbox().files.find(resRefNum);
        if (found != Toolbox().files.end())
            file = found->second;
    }
    if (!file)
        return SetMoviesError(rfNumErr);
    std::shared_ptr<CMovie> movie;
    const OSErr made = CMovie::Make(file, newMovieFlags & newMovieActive, movie);
    if (made != noErr)
        return SetMoviesError(made);
    for (size_t i = 0; i < movie->GetTrackCount(); ++i)
    {
        CTrack& track = movie->GetTrack(i);
        Toolbox().tracks.Add(&track, std::shared_ptr<CTrack>(movie, &track));
        Toolbox().media.Add(&track.GetMedia(), std::shared_ptr<CMedia>(movie, &track.GetMedia()));
    }
    Toolbox().movies.Add(movie.get(), movie);
    *theMovie = reinterpret_cast<Movie>(movie.get());
    if (resId)
        *resId = movieInDataForkResID;
    if (resName)
        resName[0] = 0;
    if (dataRefWasChanged)
        *dataRefWasChanged = false;
    return SetMoviesError(noErr);
}

void DisposeMovie(Movie theMovie)
{
    if (CheckEntered() != noErr)
        return;
    std::shared_ptr<CMovie> movie = Toolbox().movies.Remove(theMovie);
    if (!movie)
    {
        SetMoviesError(invalidMovie);
        return;
    }
    for (size_t i = 0; i < movie->GetTrackCount(); ++i)
    {
        Toolbox().tracks.Remove(&movie->GetTrack(i));
        Toolbox().media.Remove(&movie->GetTrack(i).GetMedia());
    }
}

SInt32 GetMovieTrackCount(Movie theMovie)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    return movie ? SInt32(movie->GetTrackCount()) : 0;
}

Track GetMovieIndTrack(Movie theMovie, SInt32 index)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (!movie)
        return nullptr;
    if (index < 1 || size_t(index) > movie->GetTrackCount())
    {
        SetMoviesError(badTrackIndex);
        return nullptr;
    }
    return reinterpret_cast<Track>(&movie->GetTrack(size_t(index) - 1));
}

Media GetTrackMedia(Track theTrack)
{
    std::shared_ptr<CTrack> track = FindTrack(theTrack);
    return track ? reinterpret_cast<Media>(&track->GetMedia()) : nullptr;
}

void GetMediaHandlerDescription(Media theMedia, OSType* mediaType, StringPtr creatorName,
                                OSType* creatorManufacturer)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    if (mediaType)
        *mediaType = media ? media->GetType() : 0;
    if (creatorName)
        creatorName[0] = 0;
    if (creatorManufacturer)
        *creatorManufacturer = 0;
}

void GetMovieBox(Movie theMovie, Rect* boxRect)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (boxRect)
        *boxRect = movie ? movie->GetBox() : Rect{};
}

TimeScale GetMovieTimeScale(Movie theMovie)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    return movie ? movie->GetTimeScale() : 0;
}

TimeValue GetMovieDuration(Movie theMovie)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    return movie ? ClampTime(movie->GetDuration()) : 0;
}

TimeScale GetMediaTimeScale(Media theMedia)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    return media ? media->GetTimeScale() : 0;
}

TimeValue GetMediaDuration(Media theMedia)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    return media ? ClampTime(media->GetDuration()) : 0;
}

SInt32 GetMediaSampleCount(Media theMedia)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    return media ? SInt32(std::min<int64_t>(media->GetSampleCount(), INT_MAX)) : 0;
}

void GetMediaSampleDescription(Media theMedia, SInt32 index, SampleDescriptionHandle descH)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    if (!media)
        return;
    if (!descH)
    {
        SetMoviesError(nilHandleErr);
        return;
    }
    if (index != 1)
    {
        SetMoviesError(invalidSampleDescIndex);
        return;
    }
    std::vector<char> description;
    if (SetMoviesError(media->Describe(description)) != noErr)
        return;
    Handle handle = reinterpret_cast<Handle>(descH);
    quicktime::SetHandleSize(handle, Size(description.size()));
    if (SetMoviesError(quicktime::MemError()) == noErr)
        memcpy(*handle, description.data(), description.size());
}

OSErr GetSoundDescriptionExtension(SoundDescriptionHandle desc, Handle* extension, OSType idType)
{
    if (CheckEntered() != noErr)
        return quicktime::GetMoviesError();
    if (!desc || !extension)
        return SetMoviesError(nilHandleErr);
    *extension = nullptr;
    const Size size = quicktime::GetHandleSize(reinterpret_cast<Handle>(desc));
    if (size < Size(sizeof(SoundDescription)))
        return SetMoviesError(paramErr);
    const SoundDescription& head = **desc;
    const int64_t end = std::min<int64_t>(size, head.descSize);
    int64_t at = head.version >= 1 ? sizeof(SoundDescriptionV1) : sizeof(SoundDescription);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*desc);
    while (at + 8 <= end)
    {
        const uint32_t atomSize = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                  uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        const OSType type = uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                            uint32_t(bytes[at + 6]) << 8 | uint32_t(bytes[at + 7]);
        if (atomSize < 8 || atomSize > end - at)
            break;
        if (type == idType)
        {
            Handle found = quicktime::NewHandle(Size(atomSize - 8));
            if (!found)
                return SetMoviesError(memFullErr);
            memcpy(*found, bytes + at + 8, atomSize - 8);
            *extension = found;
            return SetMoviesError(noErr);
        }
        at += atomSize;
    }
    return SetMoviesError(userDataItemNotFound);
}

OSErr GetMediaSample(Media theMedia, Handle dataOut, SInt32 maxSizeToGrow, SInt32* size, TimeValue time,
                     TimeValue* sampleTime, TimeValue* durationPerSample,
                     SampleDescriptionHandle sampleDescriptionH, SInt32* sampleDescriptionIndex,
                     SInt32 maxNumberOfSamples, SInt32* numberOfSamples, short* sampleFlags)
{
    std::shared_ptr<CMedia> media = FindMedia(theMedia);
    if (!media)
        return quicktime::GetMoviesError();
    SInt32 bytes = 0, count = 0;
    TimeValue first = 0, each = 0;
    short flags = 0;
    const OSErr read = media->ReadSamples(dataOut, maxSizeToGrow, bytes, time, first, each,
                                          maxNumberOfSamples, count, flags);
    if (read != noErr)
        return SetMoviesError(read);
    if (size)
        *size = bytes;
    if (sampleTime)
        *sampleTime = first;
    if (durationPerSample)
        *durationPerSample = each;
    if (numberOfSamples)
        *numberOfSamples = count;
    if (sampleFlags)
        *sampleFlags = flags;
    if (sampleDescriptionIndex)
        *sampleDescriptionIndex = 1;
    if (sampleDescriptionH)
        quicktime::GetMediaSampleDescription(theMedia, 1, sampleDescriptionH);
    return SetMoviesError(sampleDescriptionH ? quicktime::GetMoviesError() : OSErr(noErr));
}

void SetMovieGWorld(Movie theMovie, CGrafPtr port, GDHandle)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (!movie)
        return;
    std::shared_ptr<CGWorld> world = FindGWorld(port);
    movie->SetWorld(world);
    SetMoviesError(world || !port ? noErr : paramErr);
}

void GetMovieNextInterestingTime(Movie theMovie, short interestingTimeFlags, short numMediaTypes,
                                 const OSType* whichMediaTypes, TimeValue time, Fixed rate,
                                 TimeValue* interestingTime, TimeValue* interestingDuration)
{
    if (interestingTime)
        *interestingTime = -1;
    if (interestingDuration)
        *interestingDuration = 0;
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (!movie)
        return;
    if (!(interestingTimeFlags & (nextTimeMediaSample | nextTimeStep)) ||
        (interestingTimeFlags & ~(nextTimeMediaSample | nextTimeStep | nextTimeEdgeOK)))
    {
        SetMoviesError(paramErr);
        return;
    }
    const bool forward = rate >= 0;
    const bool edge = interestingTimeFlags & nextTimeEdgeOK;
    bool found = false;
    int64_t bestStart = 0, bestDuration = 0;
    for (size_t i = 0; i < movie->GetTrackCount(); ++i)
    {
        const CTrack& track = movie->GetTrack(i);
        if (!IsSelected(track.GetMedia(), numMediaTypes, whichMediaTypes))
            continue;
        int64_t start = 0, duration = 0;
        if (!track.FindSample(time, forward, edge, start, duration))
            continue;
        if (!found || (forward ? start < bestStart : start > bestStart))
        {
            found = true;
            bestStart = start;
            bestDuration = duration;
        }
    }
    if (found && interestingTime)
        *interestingTime = ClampTime(bestStart);
    if (found && interestingDuration)
        *interestingDuration = ClampTime(bestDuration);
}

void SetMovieTimeValue(Movie theMovie, TimeValue newTime)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (movie)
        movie->SetTime(newTime);
}

void MoviesTask(Movie theMovie, SInt32)
{
    std::shared_ptr<CMovie> movie = FindMovie(theMovie);
    if (movie)
        SetMoviesError(movie->Task());
}
} // namespace quicktime
