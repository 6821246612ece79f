#pragma once

// One of FFmpeg's muxers behind a writing filter, writing through a custom I/O: every byte it makes goes to
// the owner's output at its file position (a mux's output pin, or the ASF writer's file). Streams are set
// before the first packet, the header is written with the first packet, the trailer when every stream has
// ended. Packets arrive on the inputs' own threads; interleaved muxing holds each one until every stream
// that has not ended has one, then writes the earliest, so streams that run ahead wait in memory and a
// stream that ends never holds the others back. Internal to the library.

#include "dshow/MediaTypes.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct AVCodecParameters;
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

// A stream of the file: its codec, and for video the duration of a frame (which times it).
struct SMuxStream
{
    const AVCodecParameters* parameters;
    REFERENCE_TIME frameDuration;
};

// Where the muxed bytes go.
class IMuxOutput
{
public:
    virtual HRESULT WriteBytes(LONGLONG position, const BYTE* data, LONG length) = 0;

protected:
    ~IMuxOutput() = default;
};

class CMuxCore
{
public:
    // format: FFmpeg's muxer ("avi", "wav", "ogg", "dv", "asf"); seekable: it may go back to patch its
    // header (the output takes bytes at any position); bufferSize: the most bytes a write carries; whole:
    // each packet's bytes go out at once, so that a muxer of frames gives one write a frame.
    CMuxCore(const char* format, bool seekable, int bufferSize = 1 << 16, bool whole = false);
    ~CMuxCore();
    CMuxCore(const CMuxCore&) = delete;
    CMuxCore& operator=(const CMuxCore&) = delete;

    // Whether the container can carry the codec.
    static bool Carries(const char* format, const AVCodecParameters* parameters);

    // Starts a file: the streams (the parameters copied), in order. A started file is dropped first.
    // Interleaved, a stream more than the window ahead of the slowest other waits for it in Write.
    HRESULT Start(IMuxOutput* output, const std::vector<SMuxStream>& streams, bool interleaved,
                  REFERENCE_TIME window = UNITS);
    // Drops the file without a trailer.
    void Abandon();

    // A packet of a stream; times in 100-ns units (start < 0: untimed, it follows the last).
    HRESULT Write(int stream, const BYTE* data, LONG length, REFERENCE_TIME start, REFERENCE_TIME stop,
                  bool key);
    // The end of a stream; the trailer once all have ended. S_OK when the file is complete.
    HRESULT EndStream(int stream, bool* complete);

    // The stream time written: how far every stream that has not ended has got (of the last file, once
    // it is complete or dropped).
    REFERENCE_TIME WrittenTime();
    bool IsComplete();

private:
    struct SQueued
    {
        AVPacket* packet;
        REFERENCE_TIME start;
        REFERENCE_TIME stop;
    };
    struct SStream
    {
        std::deque<SQueued> queue;
        bool ended = false;
        REFERENCE_TIME written = 0;  // the end of the last packet written
        REFERENCE_TIME next = 0;     // where an untimed packet starts
        REFERENCE_TIME frontier = 0; // the latest start that came
        int64_t lastDts = -1;
    };

    static int WritePacket(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    // Under the lock.
    HRESULT WriteQueued(int stream, SQueued& queued);
    HRESULT Drain(bool all);
    REFERENCE_TIME Written() const;
    // Whether a packet of the stream starting then is more than the window ahead of another stream that
    // has not ended.
    bool RunsAhead(int stream, REFERENCE_TIME start) const;
    void Free();

    const char* const mFormat;
    const bool mSeekable;
    const int mBufferSize;
    const bool mWhole;
    std::mutex mLock;
    std::condition_variable mProgress; // a stream moved, ended, or the file went
    unsigned mMoves = 0;
    unsigned mFile = 0; // counts the files started and dropped
    REFERENCE_TIME mWindow = UNITS;
    AVFormatContext* mContext = nullptr;
    AVIOContext* mIo = nullptr;
    IMuxOutput* mOutput = nullptr;
    std::vector<SStream> mStreams;
    bool mInterleaved = true;
    bool mHeaderWritten = false;
    bool mComplete = false;
    HRESULT mError = S_OK;
    LONGLONG mPosition = 0;
    LONGLONG mSize = 0;
    REFERENCE_TIME mLastWritten = 0;
};
