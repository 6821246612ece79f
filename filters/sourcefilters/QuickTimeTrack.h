#pragma once

// One video or sound track of a QuickTime movie, read from a position to a stop: frames drawn by the
// movie into an offscreen world, sound converted to PCM. Positions are in the track's time units.

#include "corekit/ColorFormat.h"
#include "quicktime/QuickTime.h"
#include "win32/Types.h"

#include <vector>

class CQuickTimeTrack
{
public:
    CQuickTimeTrack(Movie movie, Track track);
    CQuickTimeTrack(const CQuickTimeTrack&) = delete;
    CQuickTimeTrack& operator=(const CQuickTimeTrack&) = delete;
    virtual ~CQuickTimeTrack() = default;

    virtual bool IsOpen() { return false; }
    // From the start again; true when there is a movie and a track.
    virtual bool Open();
    virtual void Close();
    virtual OSType GetType() { return 0; }
    virtual double GetCurrentTime();
    // The next piece into destination, which holds size bytes; size becomes the bytes written. start and end
    // are its times in seconds; continuous tells that it follows the previous piece without a gap. False at
    // the stop, or when the movie cannot give more.
    virtual bool Read(BYTE* destination, int& size, double& start, double& end, bool& continuous);

    // Seconds, rounded to the track's time units.
    void SetCurrentTime(double seconds);
    void SetStopTime(double seconds);
    double GetDuration() const;
    // The stop, or the end when none is set or it lies beyond.
    double GetStopTime() const;

protected:
    TimeValue EffectiveStop() const;
    TimeValue ToTime(double seconds) const;
    double ToSeconds(TimeValue time) const;
    // After the position was set from outside the reading.
    virtual void PositionChanged() {}

    Movie mMovie;
    Track mTrack;
    LONG mBufferSize = 0;
    TimeValue mDuration = 0;
    TimeValue mStop = 0;
    TimeValue mCurrent = 0;
    TimeValue mLast = 0;
    TimeScale mTimeScale = 0;
};

class CQuickTimeVideoTrack : public CQuickTimeTrack
{
public:
    CQuickTimeVideoTrack(Movie movie, Track track);
    ~CQuickTimeVideoTrack() override;

    bool IsOpen() override { return mWorld != nullptr; }
    // The movie's box, time scale and duration, and the frame rate of the track's media.
    bool Open() override;
    void Close() override;
    OSType GetType() override { return VideoMediaType; }
    // The next frame, copied row by row in the layout of a frame of the track's colour and size (as much of
    // it as the destination holds).
    bool Read(BYTE* destination, int& size, double& start, double& end, bool& continuous) override;

    // A new colour takes effect with the next frame.
    void SetColor(EColorFormat color);
    EColorFormat GetColor() const { return mColor; }
    short GetWidth() const { return mWidth; }
    short GetHeight() const { return mHeight; }
    // 0 for a track without samples or duration.
    double GetFrameRate() const { return mFrameRate; }

    // The world's pixel format for a colour.
    static OSType GetPixelFormat(EColorFormat color);

private:
    bool MakeWorld();
    void DisposeWorld();

    EColorFormat mColor = ColorRgba32;
    GWorldPtr mWorld = nullptr;
    PixMapHandle mPixels = nullptr;
    short mWidth = 0;
    short mHeight = 0;
    double mFrameRate = 0;
    const BYTE* mBase = nullptr;
    SInt32 mRowBytes = 0;
};

class CQuickTimeAudioTrack : public CQuickTimeTrack
{
public:
    CQuickTimeAudioTrack(Movie movie, Track track);
    ~CQuickTimeAudioTrack() override;

    bool IsOpen() override { return mConverter != nullptr; }
    // The media's format and a converter to PCM of the same channels, size and rate.
    bool Open() override;
    void Close() override;
    OSType GetType() override { return SoundMediaType; }
    // PCM from the next block of media samples. A block that converts to more than the destination holds
    // goes out over several reads; its times follow the frames written.
    bool Read(BYTE* destination, int& size, double& start, double& end, bool& continuous) override;

    short GetChannels() const { return mChannels; }
    short GetSampleSize() const { return mSampleSize; }
    UInt32 GetSampleRate() const { return mSampleRate; }

protected:
    // A converted block not yet given out is dropped, and the converter starts afresh.
    void PositionChanged() override;

private:
    static Boolean GiveBlock(SoundComponentDataPtr* data, void* refCon);

    SoundConverter mConverter = nullptr;
    bool mVariableCompression = false;
    short mChannels = 0;
    UInt32 mSampleRate = 0;
    short mSampleSize = 0;
    OSType mFormat = 0;
    Handle mSamples = nullptr; // the media samples of the latest read
    std::vector<char> mWave;   // the description's decompression parameters
    ExtendedSoundComponentData mBlock{};
    bool mBlockGiven = false;
    SInt32 mReadBytes = 0;
    SInt32 mReadCount = 0;
    // The block being given out: its start, and the frames given so far; pending while the converter
    // holds more of it.
    TimeValue mBlockStart = 0;
    UInt32 mFramesGiven = 0;
    bool mPending = false;
};
