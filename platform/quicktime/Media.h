#pragma once

// A track's media: its samples from the file's sample table, as runs of equal samples in decode order,
// and for video the frames' display times. Media times count from the media's first sample; for video
// they count in display order, the frames following each other without gaps. Built once when the movie
// is made and not changed afterwards, so any thread may read it.

#include "quicktime/Formats.h"
#include "quicktime/MovieFile.h"
#include "quicktime/Movies.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVStream;

namespace quicktime
{
// Samples that follow each other in the file and in time, all of one size and duration.
struct SRun
{
    int64_t time = 0;     // of the first sample
    int64_t position = 0; // in the file
    int64_t bytes = 0;    // of all the samples
    int32_t count = 1;
    int32_t sampleDuration = 0;
    bool sync = true;
};

// One sample in display order: its start and duration (media time).
struct SSampleSpan
{
    int64_t start = 0;
    int64_t duration = 0;
    size_t run = 0;    // the run (or for video the frame) it belongs to
    int32_t index = 0; // within the run
};

class CMedia
{
public:
    // False for a stream that is no track (an attached picture).
    bool Build(const AVStream& stream, std::shared_ptr<const CMovieFile> file);

    OSType GetType() const { return mType; }
    TimeScale GetTimeScale() const { return mTimeScale; }
    int64_t GetDuration() const { return mDuration; }
    int64_t GetSampleCount() const { return mSampleCount; }
    // The stream time (FFmpeg's, in the stream's time base) of media time 0 in display order.
    int64_t GetDisplayOrigin() const { return mDisplayOrigin; }
    // The stream time of media time 0 in decode order (the runs' times).
    int64_t GetDecodeOrigin() const { return mDecodeOrigin; }
    // Media time = stream time (FFmpeg's, in the stream's time base) x this.
    int GetStreamTimeFactor() const { return mStreamTimeFactor; }
    int GetStreamIndex() const { return mStreamIndex; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    const std::vector<SRun>& GetRuns() const { return mRuns; }
    const std::shared_ptr<const CMovieFile>& GetFile() const { return mFile; }

    // The sample that holds time (display order), or the first after it; false when there is none.
    bool SampleAt(int64_t time, SSampleSpan& sample) const;
    bool NextSample(SSampleSpan& sample) const;
    bool PreviousSample(SSampleSpan& sample) const;
    bool LastSample(SSampleSpan& sample) const;
    // Video frames in display order.
    size_t GetFrameCount() const { return mFrames.size(); }
    SSampleSpan GetFrame(size_t index) const;

    // GetMediaSample.
    OSErr ReadSamples(Handle data, SInt32 maxSize, SInt32& size, TimeValue time, TimeValue& sampleTime,
                      TimeValue& durationPerSample, SInt32 maxSamples, SInt32& samples, short& flags) const;
    // GetMediaSampleDescription: the description's bytes.
    OSErr Describe(std::vector<char>& description) const;

private:
    void BuildSoundRuns();
    // The first run that ends after time.
    std::vector<SRun>::const_iterator RunEndingAfter(int64_t time) const;
    int64_t UnitBytes() const;

    OSType mType = 0;
    TimeScale mTimeScale = 1;
    int64_t mDuration = 0;
    int64_t mSampleCount = 0;
    int64_t mDisplayOrigin = 0;
    int64_t mDecodeOrigin = 0;
    int mStreamTimeFactor = 1;
    int mStreamIndex = -1;
    int mWidth = 0;
    int mHeight = 0;
    OSType mDataFormat = 0;
    std::vector<SRun> mRuns;
    std::vector<int64_t> mFrames;
    std::shared_ptr<const CMovieFile> mFile;

    // Sound.
    SSoundFormat mSound;
    bool mSoundKnown = false;
    int mChannels = 0;
    int mSampleRate = 0;
    std::vector<uint8_t> mDecoderConfig;
};
} // namespace quicktime
