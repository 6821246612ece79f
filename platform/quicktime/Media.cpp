#include "quicktime/Media.h"

#include "quicktime/Sound.h"
#include "quicktime/Toolbox.h"

extern "C"
{
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <limits>

namespace quicktime
{
namespace
{
constexpr int64_t kTimeValueMax = std::numeric_limits<TimeValue>::max();

OSType MediaTypeOf(const AVStream& stream)
{
    switch (stream.codecpar->codec_type)
    {
        case AVMEDIA_TYPE_VIDEO:
            return VideoMediaType;
        case AVMEDIA_TYPE_AUDIO:
            return SoundMediaType;
        case AVMEDIA_TYPE_SUBTITLE:
            return TextMediaType;
        default:
            return stream.codecpar->codec_tag == MKTAG('t', 'm', 'c', 'd') ? TimeCodeMediaType
                                                                           : GenericMediaType;
    }
}

void PutBig32(std::vector<char>& out, uint32_t value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

void PutAtom(std::vector<char>& out, OSType type, const void* payload, size_t size)
{
    PutBig32(out, uint32_t(8 + size));
    PutBig32(out, type);
    out.insert(out.end(), static_cast<const char*>(payload), static_cast<const char*>(payload) + size);
}
} // namespace

bool CMedia::Build(const AVStream& stream, std::shared_ptr<const CMovieFile> file)
{
    if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC)
        return false;
    mFile = std::move(file);
    mType = MediaTypeOf(stream);
    mStreamIndex = stream.index;
    mStreamTimeFactor = std::max(1, stream.time_base.num);
    mTimeScale = std::max(1, stream.time_base.den);
    mDataFormat = MKBETAG(stream.codecpar->codec_tag & 0xFF, (stream.codecpar->codec_tag >> 8) & 0xFF,
                          (stream.codecpar->codec_tag >> 16) & 0xFF, stream.codecpar->codec_tag >> 24);

    // Samples the file marks to be dropped (an edit's lead-in, an encoder's priming) are not the media's.
    const int entries = avformat_index_get_entries_count(&stream);
    std::vector<const AVIndexEntry*> kept;
    kept.reserve(size_t(std::max(0, entries)));
    for (int i = 0; i < entries; ++i)
    {
        const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(&stream), i);
        if (entry && !(entry->flags & AVINDEX_DISCARD_FRAME) && entry->size > 0)
            kept.push_back(entry);
    }
    const int64_t origin = kept.empty() ? 0 : kept.front()->timestamp;
    const int64_t factor = mStreamTimeFactor;
    int64_t end = 0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        end = stream.duration * factor;

    if (mType == SoundMediaType)
    {
        mChannels = stream.codecpar->ch_layout.nb_channels;
        mSampleRate = stream.codecpar->sample_rate;
        mSoundKnown = UFormats::SoundFormatOfCodec(stream.codecpar->codec_id, mSound) && mChannels > 0;
        if (mSoundKnown && mSound.framing == EFraming::kVariablePackets && stream.codecpar->frame_size > 0)
            mSound.framesPerPacket = stream.codecpar->frame_size;
        if (stream.codecpar->extradata_size > 0)
            mDecoderConfig.assign(stream.codecpar->extradata,
                                  stream.codecpar->extradata + stream.codecpar->extradata_size);
    }

    for (size_t i = 0; i < kept.size(); ++i)
    {
        SRun run;
        run.time = (kept[i]->timestamp - origin) * factor;
        run.position = kept[i]->pos;
        run.bytes = kept[i]->size;
        run.sync = kept[i]->flags & AVINDEX_KEYFRAME;
        const int64_t next =
            i + 1 < kept.size() ? (kept[i + 1]->timestamp - origin) * factor : std::max(end, run.time + 1);
        run.sampleDuration = int32_t(std::clamp<int64_t>(next - run.time, 0, kTimeValueMax));
        mRuns.push_back(run);
    }
    if (mType == SoundMediaType && mSoundKnown)
        BuildSoundRuns();

    mDuration =
        end > 0
            ? end
            : (mRuns.empty() ? 0
                             : mRuns.back().time + int64_t(mRuns.back().count) * mRuns.back().sampleDuration);
    mSampleCount = 0;
    for (const SRun& run : mRuns)
        mSampleCount += run.count;

    mDecodeOrigin = origin;
    mDisplayOrigin = origin;
    if (mType == VideoMediaType)
    {
        mWidth = stream.codecpar->width;
        mHeight = stream.codecpar->height;
        // The sample table holds decode times; the display times are the same set of times when the frames
        // are evenly spaced, which the reordered frames of B-pictures are in practice.
        for (const SRun& run : mRuns)
            mFrames.push_back(run.time);
        std::sort(mFrames.begin(), mFrames.end());
        if (stream.start_time != AV_NOPTS_VALUE)
            mDisplayOrigin = stream.start_time;
        if (!mFrames.empty() && mDuration <= mFrames.back())
            mDuration =
                mFrames.back() + (mFrames.size() > 1 ? mFrames.back() - mFrames[mFrames.size() - 2] : 1);
    }
    mDuration = std::min(mDuration, kTimeValueMax);
    return true;
}

// Uncompressed sound and fixed-size packets: the runs of the sample table hold many samples each.
void CMedia::BuildSoundRuns()
{
    if (mSound.framing == EFraming::kVariablePackets)
        return;
    const int64_t unit = UnitBytes();
    // A sample lasts framesPerPacket frames; in a time scale other than the rate that need not be whole.
    const int64_t scaled = int64_t(mSound.framesPerPacket) * mTimeScale;
    if (unit <= 0 || mSampleRate <= 0 || scaled % mSampleRate != 0)
        return;
    const int32_t sampleDuration = int32_t(scaled / mSampleRate);
    for (SRun& run : mRuns)
    {
        run.count = int32_t(std::max<int64_t>(1, run.bytes / unit));
        run.bytes = run.count * unit;
        run.sampleDuration = sampleDuration;
    }
}

// Bytes of one sample of uncompressed sound or fixed packets.
int64_t CMedia::UnitBytes() const
{
    if (mSound.framing == EFraming::kUncompressed)
        return int64_t(mChannels) * (mSound.sampleSize / 8);
    if (mSound.framing == EFraming::kFixedPackets)
        return int64_t(mChannels) * mSound.bytesPerPacket;
    return 0;
}

std::vector<SRun>::const_iterator CMedia::RunEndingAfter(int64_t time) const
{
    return std::partition_point(mRuns.begin(), mRuns.end(),
                                [time](const SRun& run)
                                { return run.time + int64_t(run.count) * run.sampleDuration <= time; });
}

SSampleSpan CMedia::GetFrame(size_t index) const
{
    SSampleSpan frame;
    frame.start = mFrames[index];
    const int64_t next = index + 1 < mFrames.size() ? mFrames[index + 1] : mDuration;
    frame.duration = std::max<int64_t>(1, next - frame.start);
    frame.run = index;
    return frame;
}

bool CMedia::SampleAt(int64_t time, SSampleSpan& sample) const
{
    if (mType == VideoMediaType)
    {
        if (mFrames.empty())
            return false;
        auto after = std::upper_bound(mFrames.begin(), mFrames.end(), time);
        size_t index = after == mFrames.begin() ? 0 : size_t(after - mFrames.begin()) - 1;
        sample = GetFrame(index);
        if (sample.start + sample.duration <= time)
            return NextSample(sample);
        return true;
    }
    const auto run = RunEndingAfter(time);
    if (run == mRuns.end())
        return false;
    sample.run = size_t(run - mRuns.begin());
    sample.index =
        run->sampleDuration > 0 && time > run->time ? int32_t((time - run->time) / run->sampleDuration) : 0;
    sample.start = run->time + int64_t(sample.index) * run->sampleDuration;
    sample.duration = run->sampleDuration;
    return true;
}

bool CMedia::NextSample(SSampleSpan& sample) const
{
    if (mType == VideoMediaType)
    {
        if (sample.run + 1 >= mFrames.size())
            return false;
        sample = GetFrame(sample.run + 1);
        return true;
    }
    const SRun* run = &mRuns[sample.run];
    if (sample.index + 1 < run->count)
        ++sample.index;
    else if (sample.run + 1 < mRuns.size())
    {
        run = &mRuns[++sample.run];
        sample.index = 0;
    }
    else
        return false;
    sample.start = run->time + int64_t(sample.index) * run->sampleDuration;
    sample.duration = run->sampleDuration;
    return true;
}

bool CMedia::PreviousSample(SSampleSpan& sample) const
{
    if (mType == VideoMediaType)
    {
        if (sample.run == 0)
            return false;
        sample = GetFrame(sample.run - 1);
        return true;
    }
    if (sample.index > 0)
        --sample.index;
    else if (sample.run > 0)
        sample.index = mRuns[--sample.run].count - 1;
    else
        return false;
    const SRun& run = mRuns[sample.run];
    sample.start = run.time + int64_t(sample.index) * run.sampleDuration;
    sample.duration = run.sampleDuration;
    return true;
}

bool CMedia::LastSample(SSampleSpan& sample) const
{
    if (mType == VideoMediaType)
    {
        if (mFrames.empty())
            return false;
        sample = GetFrame(mFrames.size() - 1);
        return true;
    }
    if (mRuns.empty())
        return false;
    sample.run = mRuns.size() - 1;
    sample.index = mRuns.back().count - 1;
    sample.start = mRuns.back().time + int64_t(sample.index) * mRuns.back().sampleDuration;
    sample.duration = mRuns.back().sampleDuration;
    return true;
}

OSErr CMedia::ReadSamples(Handle data, SInt32 maxSize, SInt32& size, TimeValue time, TimeValue& sampleTime,
                          TimeValue& durationPerSample, SInt32 maxSamples, SInt32& samples,
                          short& flags) const
{
    if (!data)
        return nilHandleErr;
    if (time < 0)
        return paramErr;
    // Decode order: the runs as the file holds them.
    const auto first = RunEndingAfter(time);
    if (first == mRuns.end() || time >= mDuration)
        return timeNotInMedia;

    const bool sound = mType == SoundMediaType;
    const bool sized = sound && (!mSoundKnown || mSound.framing == EFraming::kVariablePackets);
    constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
    const int64_t maxCount = maxSamples > 0 ? maxSamples : (sound ? kNoLimit : 1);
    const int64_t maxSpan = maxSamples > 0 || !sound ? kNoLimit : mTimeScale; // one second of sound
    const int64_t maxBytes = maxSize > 0 ? maxSize : std::numeric_limits<SInt32>::max();

    // From the sample at time on, while the samples have its duration and fit the limits.
    struct SPiece
    {
        int64_t position;
        int64_t bytes;
    };
    std::vector<SPiece> pieces;
    const int32_t duration = first->sampleDuration;
    const int32_t firstIndex =
        duration > 0 && time > first->time ? int32_t((time - first->time) / duration) : 0;
    int32_t index = firstIndex;
    int64_t total = 0, count = 0, span = 0;
    for (auto run = first; run != mRuns.end() && run->sampleDuration == duration; ++run, index = 0)
    {
        const int64_t each = run->bytes / run->count;
        const int64_t cost = each + (sized ? 4 : 0);
        int64_t take = std::min<int64_t>(run->count - index, maxCount - count);
        if (duration > 0)
            take = std::min(take, (maxSpan - span) / duration);
        take = std::min(take, (maxBytes - total) / cost);
        if (take <= 0)
            break;
        pieces.push_back({run->position + index * each, take * each});
        total += take * cost;
        count += take;
        span += take * duration;
        if (take < run->count - index)
            break;
    }
    if (count == 0)
    {
        // A sample longer than the span limit still goes out alone; one larger than maxSize cannot.
        const int64_t each = first->bytes / first->count;
        if (each + (sized ? 4 : 0) > maxBytes)
            return paramErr;
        pieces.push_back({first->position + firstIndex * each, each});
        total = each + (sized ? 4 : 0);
        count = 1;
    }

    quicktime::SetHandleSize(data, Size(total));
    if (quicktime::MemError() != noErr)
        return quicktime::MemError();
    char* out = *data;
    for (const SPiece& piece : pieces)
    {
        // Variable packets are one sample per run, so a piece is one packet.
        if (sized)
        {
            const uint32_t bytes = uint32_t(piece.bytes);
            const char prefix[] = {char(bytes >> 24), char(bytes >> 16), char(bytes >> 8), char(bytes)};
            memcpy(out, prefix, 4);
            out += 4;
        }
        if (!mFile->ReadAt(piece.position, out, size_t(piece.bytes)))
            return eofErr;
        out += piece.bytes;
    }
    size = SInt32(total);
    sampleTime = TimeValue(std::min(first->time + int64_t(firstIndex) * duration, kTimeValueMax));
    durationPerSample = duration;
    samples = SInt32(count);
    flags = first->sync ? 0 : mediaSampleNotSync;
    return noErr;
}

OSErr CMedia::Describe(std::vector<char>& description) const
{
    description.clear();
    if (mType != SoundMediaType)
    {
        SampleDescription head{};
        head.descSize = sizeof head;
        head.dataFormat = mDataFormat;
        head.dataRefIndex = 1;
        description.assign(reinterpret_cast<const char*>(&head),
                           reinterpret_cast<const char*>(&head) + sizeof head);
        return noErr;
    }
    // The rate is a 16.16 number: higher rates have no such description.
    if (!mSoundKnown || mSampleRate <= 0 || mSampleRate > 0xFFFF)
        return invalidSampleDescription;

    SoundDescriptionV1 sound{};
    sound.desc.dataFormat = mSound.format;
    sound.desc.dataRefIndex = 1;
    sound.desc.version = 1;
    sound.desc.numChannels = SInt16(mChannels);
    sound.desc.sampleSize = mSound.sampleSize;
    sound.desc.sampleRate = UnsignedFixed(mSampleRate) << 16;
    sound.bytesPerSample = UInt32(mSound.sampleSize / 8);
    switch (mSound.framing)
    {
        case EFraming::kUncompressed:
            sound.desc.compressionID = notCompressed;
            sound.samplesPerPacket = 1;
            sound.bytesPerPacket = UInt32(mSound.sampleSize / 8);
            sound.bytesPerFrame = UInt32(UnitBytes());
            break;
        case EFraming::kFixedPackets:
            sound.desc.compressionID = fixedCompression;
            sound.samplesPerPacket = UInt32(mSound.framesPerPacket);
            sound.bytesPerPacket = UInt32(mSound.bytesPerPacket);
            sound.bytesPerFrame = UInt32(UnitBytes());
            break;
        case EFraming::kVariablePackets:
            sound.desc.compressionID = variableCompression;
            sound.samplesPerPacket = UInt32(std::max(0, mSound.framesPerPacket));
            break;
    }

    // The decompression parameters, when the converter needs any: byte order and decoder configuration.
    std::vector<char> wave;
    const bool byteOrder = UFormats::HasByteOrderChoice(mSound.format) && mSound.littleEndian;
    if (byteOrder || !mDecoderConfig.empty())
    {
        std::vector<char> inner;
        const char format[] = {char(mSound.format >> 24), char(mSound.format >> 16), char(mSound.format >> 8),
                               char(mSound.format)};
        PutAtom(inner, FOUR_CHAR_CODE("frma"), format, 4);
        if (byteOrder)
            PutAtom(inner, FOUR_CHAR_CODE("enda"), "\0\1", 2);
        if (!mDecoderConfig.empty())
            PutAtom(inner, mSound.format, mDecoderConfig.data(), mDecoderConfig.size());
        PutAtom(inner, 0, nullptr, 0);
        PutAtom(wave, siDecompressionParams, inner.data(), inner.size());
    }
    sound.desc.descSize = SInt32(sizeof sound + wave.size());
    description.assign(reinterpret_cast<const char*>(&sound),
                       reinterpret_cast<const char*>(&sound) + sizeof sound);
    description.insert(description.end(), wave.begin(), wave.end());
    return noErr;
}
} // namespace quicktime
