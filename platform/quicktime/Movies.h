#pragma once

// The movie toolbox: QuickTime movie files (MOV, MP4) read through their tracks and media, frames drawn
// into an offscreen world, media samples read into handles. Every call but InitializeQTML needs the
// toolbox entered (EnterMovies); calls on a movie, track or media that is not (or no longer) valid fail
// with invalidMovie, invalidTrack or invalidMedia. GetMoviesError gives the result of the calling thread's
// last movie toolbox call, also for the calls that return nothing.
//
// One movie can be used from several threads at once (one per track, say): a track's media reads are
// independent, and the drawing calls (SetMovieGWorld, SetMovieTimeValue, MoviesTask) are serialised.

#include "quicktime/MacTypes.h"
#include "quicktime/QDOffscreen.h"

typedef struct MovieRecord* Movie;
typedef struct TrackRecord* Track;
typedef struct MediaRecord* Media;
typedef SInt32 TimeValue;
typedef SInt32 TimeScale;

// An FSSpec holds the file's full path; no path the system can open is cut.
constexpr int kFSSpecPathSize = 4096;
struct FSSpec
{
    char path[kFSSpecPathSize];
};

constexpr OSType VideoMediaType = FOUR_CHAR_CODE("vide");
constexpr OSType SoundMediaType = FOUR_CHAR_CODE("soun");
constexpr OSType TextMediaType = FOUR_CHAR_CODE("text");
constexpr OSType TimeCodeMediaType = FOUR_CHAR_CODE("tmcd");
constexpr OSType GenericMediaType = FOUR_CHAR_CODE("gnrc");
constexpr OSType VisualMediaCharacteristic = FOUR_CHAR_CODE("eyes");
constexpr OSType AudioMediaCharacteristic = FOUR_CHAR_CODE("ears");

constexpr SInt8 fsRdPerm = 1;
constexpr short newMovieActive = 1 << 0;
constexpr short movieInDataForkResID = -1;

enum
{
    nextTimeMediaSample = 1 << 0,
    nextTimeStep = 1 << 4,
    nextTimeEdgeOK = 1 << 14,
};

enum
{
    mediaSampleNotSync = 1 << 0,
};

// The common head of every sample description.
struct SampleDescription
{
    SInt32 descSize;
    OSType dataFormat;
    SInt32 resvd1;
    SInt16 resvd2;
    SInt16 dataRefIndex;
};
typedef SampleDescription* SampleDescriptionPtr;
typedef SampleDescription** SampleDescriptionHandle;

enum : SInt16
{
    notCompressed = 0,
    fixedCompression = -1,
    variableCompression = -2,
};

// A sound media's description (version 1). compressionID tells how its media samples are stored:
// notCompressed and fixedCompression samples are the stored bytes (fixed-size packets of samplesPerPacket
// frames); variableCompression samples are packets of varying size, each handed out by GetMediaSample
// after its size as a 32-bit big-endian number, so that a block of them can be converted without the
// sample table. After the fields come the description's extensions as atoms (see
// GetSoundDescriptionExtension); descSize counts them.
struct SoundDescription
{
    SInt32 descSize;
    OSType dataFormat;
    SInt32 resvd1;
    SInt16 resvd2;
    SInt16 dataRefIndex;
    SInt16 version;
    SInt16 revlevel;
    SInt32 vendor;
    SInt16 numChannels;
    SInt16 sampleSize;
    SInt16 compressionID;
    SInt16 packetSize;
    UnsignedFixed sampleRate;
};
struct SoundDescriptionV1
{
    SoundDescription desc;
    UInt32 samplesPerPacket;
    UInt32 bytesPerPacket;
    UInt32 bytesPerFrame;
    UInt32 bytesPerSample;
};
typedef SoundDescription* SoundDescriptionPtr;
typedef SoundDescription** SoundDescriptionHandle;

constexpr OSType siDecompressionParams = FOUR_CHAR_CODE("wave");

extern "C"
{
    // Loads and starts the media layer; qtmlDllLoadErr when it is not installed, qtmlDllEntryNotFoundErr
    // when it is not the one expected. flag is not used. Each successful call is matched by TerminateQTML.
    OSErr InitializeQTML(SInt32 flag);
    void TerminateQTML(void);
    OSErr EnterMovies(void);
    void ExitMovies(void);
    OSErr GetMoviesError(void);

    // An FSSpec for a native (POSIX) path. paramErr for a path that does not fit; a missing
    // file is found by OpenMovieFile. flags is not used.
    OSErr NativePathNameToFSSpec(const char* inName, FSSpec* outFile, SInt32 flags);
    // Opens the file for reading (only fsRdPerm); resRefNum names it until CloseMovieFile.
    OSErr OpenMovieFile(const FSSpec* fileSpec, short* resRefNum, SInt8 permission);
    // The file may be closed once its movie is made; the movie keeps what it needs.
    OSErr CloseMovieFile(short resRefNum);
    // A movie from an open file: noMovieFound for a file that holds no readable movie. resId (given back as
    // movieInDataForkResID), resName and dataRefWasChanged may be null. Without newMovieActive the movie
    // never draws.
    OSErr NewMovieFromFile(Movie* theMovie, short resRefNum, short* resId, StringPtr resName,
                           short newMovieFlags, Boolean* dataRefWasChanged);
    void DisposeMovie(Movie theMovie);

    SInt32 GetMovieTrackCount(Movie theMovie);
    // index counts from 1; null (badTrackIndex) outside the movie's tracks.
    Track GetMovieIndTrack(Movie theMovie, SInt32 index);
    Media GetTrackMedia(Track theTrack);
    // mediaType is 'vide', 'soun', 'text', 'tmcd' or 'gnrc'; creatorName (a Pascal string) and
    // creatorManufacturer, which may be null, are empty.
    void GetMediaHandlerDescription(Media theMedia, OSType* mediaType, StringPtr creatorName,
                                    OSType* creatorManufacturer);

    // The union of the video tracks' frames at the origin; empty without video.
    void GetMovieBox(Movie theMovie, Rect* boxRect);
    TimeScale GetMovieTimeScale(Movie theMovie);
    TimeValue GetMovieDuration(Movie theMovie);
    TimeScale GetMediaTimeScale(Media theMedia);
    TimeValue GetMediaDuration(Media theMedia);
    SInt32 GetMediaSampleCount(Media theMedia);
    // Resizes descH (a handle of the caller's) to the description and fills it; index counts from 1 and a
    // media has one description. A sound media gets a SoundDescriptionV1 with its extensions.
    void GetMediaSampleDescription(Media theMedia, SInt32 index, SampleDescriptionHandle descH);
    // A new handle with the contents of the description's extension atom idType. For siDecompressionParams
    // ('wave') it holds the atoms that SoundConverterSetInfo takes: 'frma' (the format), 'enda' (a 16-bit 1
    // for little-endian samples, when the format leaves it open), an atom named after the format with the
    // decoder's configuration (when it has one), and a terminator atom. userDataItemNotFound when the
    // description has no such extension.
    OSErr GetSoundDescriptionExtension(SoundDescriptionHandle desc, Handle* extension, OSType idType);

    // Reads the media samples from the one that holds time (media time) into dataOut, which is resized to
    // the bytes read (size): at most maxSizeToGrow bytes (0: no limit) and maxNumberOfSamples samples; 0
    // lets the media choose, which is one sample of video and at most one second of sound. Only samples of
    // equal duration are read together. sampleTime is the first sample's time, durationPerSample each
    // one's duration. Any output pointer may be null. timeNotInMedia past the media's end; a sample that
    // the file does not hold in full (a truncated file) gives eofErr.
    OSErr GetMediaSample(Media theMedia, Handle dataOut, SInt32 maxSizeToGrow, SInt32* size, TimeValue time,
                         TimeValue* sampleTime, TimeValue* durationPerSample,
                         SampleDescriptionHandle sampleDescriptionH, SInt32* sampleDescriptionIndex,
                         SInt32 maxNumberOfSamples, SInt32* numberOfSamples, short* sampleFlags);

    // The world the movie draws into; null stops drawing. gdh is not used.
    void SetMovieGWorld(Movie theMovie, CGrafPtr port, GDHandle gdh);
    // Searches the times where a sample of the tracks of whichMediaTypes (media types, or the 'eyes' and
    // 'ears' characteristics for the video and the sound tracks; all tracks when numMediaTypes is 0)
    // starts, forward for a rate >= 0 and backward otherwise; other searches than these two give paramErr.
    // nextTimeMediaSample and nextTimeStep find the next sample's start after time; with nextTimeEdgeOK a
    // sample that starts exactly at time counts too. So reading sample after sample means searching with
    // nextTimeEdgeOK from the end of the previous one. interestingTime is -1 when there is none;
    // interestingDuration (which may be null) is the sample's duration. Times are movie times; consecutive
    // samples' times and durations add up exactly.
    void GetMovieNextInterestingTime(Movie theMovie, short interestingTimeFlags, short numMediaTypes,
                                     const OSType* whichMediaTypes, TimeValue time, Fixed rate,
                                     TimeValue* interestingTime, TimeValue* interestingDuration);
    // Times outside the movie are taken as its start or end.
    void SetMovieTimeValue(Movie theMovie, TimeValue newTime);
    // Draws the frames that the movie's video tracks show at the movie time into the movie's world (each
    // scaled to the whole world), when they are not there yet. A frame that cannot be decoded (a damaged
    // or truncated file) sets GetMoviesError to codecErr.
    void MoviesTask(Movie theMovie, SInt32 maxMilliSecToUseForThisMovie);
}
