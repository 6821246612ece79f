#pragma once

// The calls of the movie toolbox, listed once: the runtime hands them out as one table (its only export,
// QTMLGetEntries), and the client library that modules link defines each call by forwarding through it.
// X(result type, name, parameters, arguments, result when the runtime is not there). InitializeQTML, which
// loads the runtime, heads the table outside the list.

#include "quicktime/QuickTime.h"

#define QUICKTIME_ENTRIES(X)                                                                                 \
    X(Handle, NewHandle, (Size byteCount), (byteCount), nullptr)                                             \
    X(Handle, NewHandleClear, (Size byteCount), (byteCount), nullptr)                                        \
    X(void, DisposeHandle, (Handle h), (h), )                                                                \
    X(Size, GetHandleSize, (Handle h), (h), 0)                                                               \
    X(void, SetHandleSize, (Handle h, Size newSize), (h, newSize), )                                         \
    X(void, HLock, (Handle h), (h), )                                                                        \
    X(void, HUnlock, (Handle h), (h), )                                                                      \
    X(Ptr, NewPtr, (Size byteCount), (byteCount), nullptr)                                                   \
    X(Ptr, NewPtrClear, (Size byteCount), (byteCount), nullptr)                                              \
    X(void, DisposePtr, (Ptr p), (p), )                                                                      \
    X(void, BlockMoveData, (const void* srcPtr, void* destPtr, Size byteCount),                              \
      (srcPtr, destPtr, byteCount), )                                                                        \
    X(OSErr, MemError, (void), (), memFullErr)                                                               \
    X(void, TerminateQTML, (void), (), )                                                                     \
    X(OSErr, EnterMovies, (void), (), movieToolboxUninitialized)                                             \
    X(void, ExitMovies, (void), (), )                                                                        \
    X(OSErr, GetMoviesError, (void), (), movieToolboxUninitialized)                                          \
    X(OSErr, NativePathNameToFSSpec, (const char* inName, FSSpec* outFile, SInt32 flags),                    \
      (inName, outFile, flags), movieToolboxUninitialized)                                                   \
    X(OSErr, OpenMovieFile, (const FSSpec* fileSpec, short* resRefNum, SInt8 permission),                    \
      (fileSpec, resRefNum, permission), movieToolboxUninitialized)                                          \
    X(OSErr, CloseMovieFile, (short resRefNum), (resRefNum), movieToolboxUninitialized)                      \
    X(OSErr, NewMovieFromFile,                                                                               \
      (Movie * theMovie, short resRefNum, short* resId, StringPtr resName, short newMovieFlags,              \
       Boolean* dataRefWasChanged),                                                                          \
      (theMovie, resRefNum, resId, resName, newMovieFlags, dataRefWasChanged), movieToolboxUninitialized)    \
    X(void, DisposeMovie, (Movie theMovie), (theMovie), )                                                    \
    X(SInt32, GetMovieTrackCount, (Movie theMovie), (theMovie), 0)                                           \
    X(Track, GetMovieIndTrack, (Movie theMovie, SInt32 index), (theMovie, index), nullptr)                   \
    X(Media, GetTrackMedia, (Track theTrack), (theTrack), nullptr)                                           \
    X(void, GetMediaHandlerDescription,                                                                      \
      (Media theMedia, OSType * mediaType, StringPtr creatorName, OSType * creatorManufacturer),             \
      (theMedia, mediaType, creatorName, creatorManufacturer), )                                             \
    X(void, GetMovieBox, (Movie theMovie, Rect * boxRect), (theMovie, boxRect), )                            \
    X(TimeScale, GetMovieTimeScale, (Movie theMovie), (theMovie), 0)                                         \
    X(TimeValue, GetMovieDuration, (Movie theMovie), (theMovie), 0)                                          \
    X(TimeScale, GetMediaTimeScale, (Media theMedia), (theMedia), 0)                                         \
    X(TimeValue, GetMediaDuration, (Media theMedia), (theMedia), 0)                                          \
    X(SInt32, GetMediaSampleCount, (Media theMedia), (theMedia), 0)                                          \
    X(void, GetMediaSampleDescription, (Media theMedia, SInt32 index, SampleDescriptionHandle descH),        \
      (theMedia, index, descH), )                                                                            \
    X(OSErr, GetSoundDescriptionExtension, (SoundDescriptionHandle desc, Handle * extension, OSType idType), \
      (desc, extension, idType), movieToolboxUninitialized)                                                  \
    X(OSErr, GetMediaSample,                                                                                 \
      (Media theMedia, Handle dataOut, SInt32 maxSizeToGrow, SInt32 * size, TimeValue time,                  \
       TimeValue * sampleTime, TimeValue * durationPerSample, SampleDescriptionHandle sampleDescriptionH,    \
       SInt32 * sampleDescriptionIndex, SInt32 maxNumberOfSamples, SInt32 * numberOfSamples,                 \
       short* sampleFlags),                                                                                  \
      (theMedia, dataOut, maxSizeToGrow, size, time, sampleTime, durationPerSample, sampleDescriptionH,      \
       sampleDescriptionIndex, maxNumberOfSamples, numberOfSamples, sampleFlags),                            \
      movieToolboxUninitialized)                                                                             \
    X(void, SetMovieGWorld, (Movie theMovie, CGrafPtr port, GDHandle gdh), (theMovie, port, gdh), )          \
    X(void, GetMovieNextInterestingTime,                                                                     \
      (Movie theMovie, short interestingTimeFlags, short numMediaTypes, const OSType* whichMediaTypes,       \
       TimeValue time, Fixed rate, TimeValue* interestingTime, TimeValue* interestingDuration),              \
      (theMovie, interestingTimeFlags, numMediaTypes, whichMediaTypes, time, rate, interestingTime,          \
       interestingDuration), )                                                                               \
    X(void, SetMovieTimeValue, (Movie theMovie, TimeValue newTime), (theMovie, newTime), )                   \
    X(void, MoviesTask, (Movie theMovie, SInt32 maxMilliSecToUseForThisMovie),                               \
      (theMovie, maxMilliSecToUseForThisMovie), )                                                            \
    X(QDErr, QTNewGWorld,                                                                                    \
      (GWorldPtr * offscreenGWorld, OSType pixelFormat, const Rect* boundsRect, CTabHandle cTable,           \
       GDHandle aGDevice, GWorldFlags flags),                                                                \
      (offscreenGWorld, pixelFormat, boundsRect, cTable, aGDevice, flags), movieToolboxUninitialized)        \
    X(void, DisposeGWorld, (GWorldPtr offscreenGWorld), (offscreenGWorld), )                                 \
    X(PixMapHandle, GetGWorldPixMap, (GWorldPtr offscreenGWorld), (offscreenGWorld), nullptr)                \
    X(Boolean, LockPixels, (PixMapHandle pm), (pm), false)                                                   \
    X(void, UnlockPixels, (PixMapHandle pm), (pm), )                                                         \
    X(Ptr, GetPixBaseAddr, (PixMapHandle pm), (pm), nullptr)                                                 \
    X(SInt32, QTGetPixMapHandleRowBytes, (PixMapHandle pm), (pm), 0)                                         \
    X(OSErr, SoundConverterOpen,                                                                             \
      (const SoundComponentData* inputFormat, const SoundComponentData* outputFormat, SoundConverter* sc),   \
      (inputFormat, outputFormat, sc), movieToolboxUninitialized)                                            \
    X(OSErr, SoundConverterClose, (SoundConverter sc), (sc), movieToolboxUninitialized)                      \
    X(OSErr, SoundConverterSetInfo, (SoundConverter sc, OSType selector, void* infoPtr),                     \
      (sc, selector, infoPtr), movieToolboxUninitialized)                                                    \
    X(OSErr, SoundConverterGetBufferSizes,                                                                   \
      (SoundConverter sc, UInt32 inputBytesTarget, UInt32 * inputFrames, UInt32 * inputBytes,                \
       UInt32 * outputBytes),                                                                                \
      (sc, inputBytesTarget, inputFrames, inputBytes, outputBytes), movieToolboxUninitialized)               \
    X(OSErr, SoundConverterBeginConversion, (SoundConverter sc), (sc), movieToolboxUninitialized)            \
    X(OSErr, SoundConverterFillBuffer,                                                                       \
      (SoundConverter sc, SoundConverterFillBufferDataUPP fillBufferDataUPP, void* fillBufferDataRefCon,     \
       void* outputBuffer, UInt32 outputBufferByteSize, UInt32* bytesWritten, UInt32* framesWritten,         \
       UInt32* outputFlags),                                                                                 \
      (sc, fillBufferDataUPP, fillBufferDataRefCon, outputBuffer, outputBufferByteSize, bytesWritten,        \
       framesWritten, outputFlags),                                                                          \
      movieToolboxUninitialized)

// The table: one function pointer per call, in the list's order. size lets a client check that the
// runtime's table is the one it was built against.
struct SQuickTimeEntries
{
    UInt32 size;
    OSErr (*InitializeQTML)(SInt32 flag);
#define QUICKTIME_ENTRY_FIELD(type, name, params, args, absent) type(*name) params;
    QUICKTIME_ENTRIES(QUICKTIME_ENTRY_FIELD)
#undef QUICKTIME_ENTRY_FIELD
};

// The runtime's export: the table, or null for a version of the table it does not have.
#define QUICKTIME_ENTRIES_EXPORT "QTMLGetEntries"
constexpr UInt32 kQuickTimeEntriesVersion = 1;
typedef const SQuickTimeEntries* (*QTMLGetEntriesProc)(UInt32 version);

// The runtime's library, as LoadLibrary names it.
#define QUICKTIME_RUNTIME_LIBRARY "movietoolbox.dll"
