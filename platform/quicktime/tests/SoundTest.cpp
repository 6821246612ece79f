#include "MovieFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
struct SSoundClip
{
    const char* clip;
    OSType format;
    short channels;
    short sampleSize;
    UInt32 rate;
    SInt16 compressionID;
    bool wave; // has decompression parameters
};

const SSoundClip kSoundClips[] = {
    {"mov-mpeg4-pcm.mov", k16BitBigEndianFormat, 2, 16, 44100, notCompressed, false},
    {"mov-mpeg4-odd-pcm.mov", k16BitLittleEndianFormat, 1, 16, 22050, notCompressed, false},
    {"mov-h264-aac.mov", kMPEG4AudioFormat, 2, 16, 44100, variableCompression, true},
    {"mov-aac.mov", kMPEG4AudioFormat, 2, 16, 44100, variableCompression, true},
};

uint32_t Big32(const char* bytes)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The data procedure of a reader: one block, then no more until the next fill.
struct SBlock
{
    ExtendedSoundComponentData data{};
    bool given = false;
};

Boolean GiveBlock(SoundComponentDataPtr* data, void* refCon)
{
    auto* block = static_cast<SBlock*>(refCon);
    if (block->given)
        return false;
    block->given = true;
    *data = &block->data.desc;
    return true;
}

// The same sound as far as the decoder's noise allows: its noise bands come from a random state that the
// encoder's lead-in packet, which ffmpeg decodes first, has moved on. That first packet also lends the
// first decoded one the start it overlaps; so the comparison starts after it.
void ExpectSameSound(const std::string& ours, const std::string& theirs, size_t frameBytes)
{
    ASSERT_EQ(ours.size(), theirs.size());
    double signal = 0, noise = 0;
    for (size_t i = 1024 * frameBytes; i + 1 < theirs.size(); i += 2)
    {
        const int16_t a = int16_t(uint8_t(ours[i]) | uint8_t(ours[i + 1]) << 8);
        const int16_t b = int16_t(uint8_t(theirs[i]) | uint8_t(theirs[i + 1]) << 8);
        signal += double(b) * b;
        noise += double(a - b) * (a - b);
    }
    ASSERT_GT(signal, 0);
    EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 60.0);
}

class CSoundTest : public CMovieTest
{
protected:
    void TearDown() override
    {
        Release();
        CMovieTest::TearDown();
    }

    void Release()
    {
        if (mConverter)
            SoundConverterClose(mConverter);
        DisposeHandle(reinterpret_cast<Handle>(mDescription));
        DisposeHandle(mWave);
        mConverter = nullptr;
        mDescription = nullptr;
        mWave = nullptr;
    }

    // The sound media's description and decompression parameters, and a converter to 16-bit PCM.
    Media Prepare(const std::string& clip)
    {
        Release();
        Movie movie = Open(clip);
        Media media = movie ? MediaOf(movie, SoundMediaType) : nullptr;
        if (!media)
            return nullptr;
        mDescription = reinterpret_cast<SoundDescriptionHandle>(NewHandle(0));
        GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(mDescription));
        EXPECT_EQ(GetMoviesError(), noErr);
        const SoundDescription& description = **mDescription;
        if (GetSoundDescriptionExtension(mDescription, &mWave, siDecompressionParams) != noErr)
            mWave = nullptr;
        SoundComponentData input{0,
                                 description.dataFormat,
                                 description.numChannels,
                                 description.sampleSize,
                                 description.sampleRate,
                                 0,
                                 nullptr,
                                 0};
        SoundComponentData output = input;
        output.format = kSoundNotCompressed;
        output.sampleSize = 16;
        EXPECT_EQ(SoundConverterOpen(&input, &output, &mConverter), noErr);
        const OSErr set = SoundConverterSetInfo(mConverter, siDecompressionParams, mWave ? *mWave : nullptr);
        EXPECT_EQ(set, noErr);
        return media;
    }

    // All the media's sound as 16-bit PCM, read in blocks and converted into buffers of bufferSize bytes.
    std::string ReadAll(Media media, UInt32 bufferSize)
    {
        std::string pcm;
        const SoundDescription& description = **mDescription;
        const SInt32 maxSize = description.numChannels * 2 * SInt32(description.sampleRate >> 16) * 4 + 4000;
        Handle data = NewHandle(8000);
        std::vector<char> buffer(bufferSize);
        TimeValue time = 0;
        while (time < GetMediaDuration(media))
        {
            SBlock block;
            TimeValue first = 0, each = 0;
            SInt32 size = 0, count = 0;
            const OSErr read = GetMediaSample(media, data, maxSize, &size, time, &first, &each, nullptr,
                                              nullptr, 0, &count, nullptr);
            EXPECT_EQ(read, noErr);
            if (read != noErr)
                break;
            // No more than one second at a time when the reader leaves the count to the media.
            EXPECT_LE(int64_t(count) * each, GetMediaTimeScale(media));
            time = first + count * each;
            block.data.desc.flags = kExtendedSoundData;
            block.data.desc.sampleCount = count;
            block.data.desc.buffer = reinterpret_cast<Byte*>(*data);
            block.data.recordSize = sizeof block.data;
            block.data.extendedFlags = kExtendedSoundBufferSizeValid;
            block.data.bufferSize = size;
            UInt32 flags = 0;
            do
            {
                UInt32 bytes = 0, frames = 0;
                EXPECT_EQ(SoundConverterFillBuffer(mConverter, &GiveBlock, &block, buffer.data(), bufferSize,
                                                   &bytes, &frames, &flags),
                          noErr);
                EXPECT_EQ(bytes, frames * description.numChannels * 2);
                pcm.append(buffer.data(), bytes);
            } while (flags & kSoundConverterHasLeftOverData);
        }
        DisposeHandle(data);
        return pcm;
    }

    SoundDescriptionHandle mDescription = nullptr;
    Handle mWave = nullptr;
    SoundConverter mConverter = nullptr;
};

TEST_F(CSoundTest, DescriptionsTellFormatChannelsSizeAndRate)
{
    for (const SSoundClip& clip : kSoundClips)
    {
        SCOPED_TRACE(clip.clip);
        Media media = Prepare(clip.clip);
        ASSERT_TRUE(media);
        ASSERT_GE(GetHandleSize(reinterpret_cast<Handle>(mDescription)), Size(sizeof(SoundDescriptionV1)));
        const auto& description = *reinterpret_cast<const SoundDescriptionV1*>(*mDescription);
        EXPECT_EQ(description.desc.descSize, GetHandleSize(reinterpret_cast<Handle>(mDescription)));
        EXPECT_EQ(description.desc.dataFormat, clip.format);
        EXPECT_EQ(description.desc.numChannels, clip.channels);
        EXPECT_EQ(description.desc.sampleSize, clip.sampleSize);
        EXPECT_EQ(description.desc.sampleRate, clip.rate << 16);
        EXPECT_EQ(description.desc.compressionID, clip.compressionID);
        EXPECT_EQ(description.desc.version, 1);
        if (clip.compressionID == notCompressed)
        {
            EXPECT_EQ(description.bytesPerFrame, UInt32(clip.channels * clip.sampleSize / 8));
            EXPECT_EQ(GetMediaSampleCount(media), std::stoi(Probe(clip.clip, "a", "duration_ts")));
        }
        else
            EXPECT_EQ(description.samplesPerPacket, 1024u);
        ASSERT_EQ(mWave != nullptr, clip.wave);
        if (!mWave)
            continue;
        // 'frma' with the format, the decoder's configuration under the format's name, a terminator.
        const char* atoms = *mWave;
        const Size size = GetHandleSize(mWave);
        ASSERT_GE(size, 12 + 8 + 8);
        EXPECT_EQ(Big32(atoms), 12u);
        EXPECT_EQ(Big32(atoms + 4), FOUR_CHAR_CODE("frma"));
        EXPECT_EQ(Big32(atoms + 8), clip.format);
        EXPECT_EQ(Big32(atoms + 16), clip.format);
        EXPECT_GT(Big32(atoms + 12), 8u);
        EXPECT_EQ(Big32(atoms + size - 8), 8u);
        EXPECT_EQ(Big32(atoms + size - 4), 0u);
    }
}

TEST_F(CSoundTest, ConvertedSoundIsFfmpegsDecodedSound)
{
    for (const SSoundClip& clip : kSoundClips)
    {
        for (UInt32 bufferSize : {clip.rate * clip.channels * 2, 1001u})
        {
            SCOPED_TRACE(testing::Message() << clip.clip << " into " << bufferSize << " bytes");
            Media media = Prepare(clip.clip);
            ASSERT_TRUE(media);
            const std::string ours = ReadAll(media, bufferSize);
            const std::string theirs = DecodedSound(clip.clip);
            const size_t frame = size_t(clip.channels) * 2;
            if (clip.compressionID == notCompressed)
                EXPECT_TRUE(ours == theirs) << ours.size() << " bytes, not " << theirs.size();
            else
                ExpectSameSound(ours, theirs, frame);
        }
    }
}

TEST_F(CSoundTest, MediaSamplesKeepToTheLimitsGiven)
{
    Media aac = Prepare("mov-h264-aac.mov");
    ASSERT_TRUE(aac);
    Handle data = NewHandle(0);
    TimeValue first = 0, each = 0;
    SInt32 size = 0, count = 0;
    short flags = 7;
    // Variable packets come after their sizes.
    ASSERT_EQ(GetMediaSample(aac, data, 0, &size, 5000, &first, &each, nullptr, nullptr, 10, &count, &flags),
              noErr);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(each, 1024);
    EXPECT_EQ(first, 4096); // the packet that holds 5000
    EXPECT_EQ(flags, 0);
    SInt32 walked = 0;
    for (int i = 0; i < count; ++i)
        walked += 4 + SInt32(Big32(*data + walked));
    EXPECT_EQ(walked, size);
    EXPECT_EQ(GetHandleSize(data), size);
    // A byte limit that leaves room for two packets.
    const SInt32 two = 8 + SInt32(Big32(*data)) + SInt32(Big32(*data + 4 + Big32(*data)));
    ASSERT_EQ(GetMediaSample(aac, data, two + 3, &size, 4096, nullptr, nullptr, nullptr, nullptr, 0, &count,
                             nullptr),
              noErr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, two);
    // Not even one packet fits.
    EXPECT_EQ(
        GetMediaSample(aac, data, 3, &size, 4096, nullptr, nullptr, nullptr, nullptr, 0, &count, nullptr),
        paramErr);
    EXPECT_EQ(GetMediaSample(aac, data, 0, &size, GetMediaDuration(aac), nullptr, nullptr, nullptr, nullptr,
                             0, &count, nullptr),
              timeNotInMedia);
    EXPECT_EQ(
        GetMediaSample(aac, nullptr, 0, &size, 0, nullptr, nullptr, nullptr, nullptr, 0, &count, nullptr),
        nilHandleErr);

    // Uncompressed sound: frames, as many as asked from the one at the time.
    Media pcm = MediaOf(Open("mov-mpeg4-pcm.mov"), SoundMediaType);
    ASSERT_EQ(
        GetMediaSample(pcm, data, 0, &size, 1000, &first, &each, nullptr, nullptr, 3000, &count, nullptr),
        noErr);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(each, 1);
    EXPECT_EQ(count, 3000);
    EXPECT_EQ(size, 3000 * 4);
    const std::string decoded = DecodedSound("mov-mpeg4-pcm.mov"); // little-endian; the media's is big-endian
    for (int i = 0; i < size; i += 2)
        ASSERT_TRUE((*data)[i] == decoded[1000 * 4 + i + 1] && (*data)[i + 1] == decoded[1000 * 4 + i]) << i;
    DisposeHandle(data);
}

TEST_F(CSoundTest, ConvertersRefuseWhatTheyCannotConvert)
{
    const UnsignedFixed rate = 44100u << 16;
    struct SCase
    {
        const char* what;
        SoundComponentData input;
        SoundComponentData output;
    };
    const SCase cases[] = {
        {"compressed output",
         {0, k16BitBigEndianFormat, 2, 16, rate, 0, nullptr, 0},
         {0, kMPEG4AudioFormat, 2, 16, rate, 0, nullptr, 0}},
        {"other channels",
         {0, k16BitBigEndianFormat, 2, 16, rate, 0, nullptr, 0},
         {0, kSoundNotCompressed, 1, 16, rate, 0, nullptr, 0}},
        {"other rate",
         {0, k16BitBigEndianFormat, 2, 16, rate, 0, nullptr, 0},
         {0, kSoundNotCompressed, 2, 16, rate / 2, 0, nullptr, 0}},
        {"12-bit output",
         {0, k16BitBigEndianFormat, 2, 16, rate, 0, nullptr, 0},
         {0, kSoundNotCompressed, 2, 12, rate, 0, nullptr, 0}},
        {"unknown input",
         {0, FOUR_CHAR_CODE("zzzz"), 2, 16, rate, 0, nullptr, 0},
         {0, kSoundNotCompressed, 2, 16, rate, 0, nullptr, 0}},
        {"24-bit 'twos'",
         {0, k16BitBigEndianFormat, 2, 24, rate, 0, nullptr, 0},
         {0, kSoundNotCompressed, 2, 24, rate, 0, nullptr, 0}},
    };
    for (const SCase& test : cases)
    {
        SoundConverter converter = reinterpret_cast<SoundConverter>(1);
        EXPECT_EQ(SoundConverterOpen(&test.input, &test.output, &converter), badFormat) << test.what;
        EXPECT_EQ(converter, nullptr);
    }

    // AAC without its configuration, fed bytes that are no packets: an error, nothing written.
    SoundComponentData input{0, kMPEG4AudioFormat, 2, 16, rate, 0, nullptr, 0};
    SoundComponentData output{0, kSoundNotCompressed, 2, 16, rate, 0, nullptr, 0};
    ASSERT_EQ(SoundConverterOpen(&input, &output, &mConverter), noErr);
    EXPECT_EQ(SoundConverterSetInfo(mConverter, FOUR_CHAR_CODE("xxxx"), nullptr), siUnknownInfoType);
    char garbage[40] = {0, 0, 0, 30, 1, 2, 3};
    SBlock block;
    block.data.desc.flags = kExtendedSoundData;
    block.data.desc.sampleCount = 1;
    block.data.desc.buffer = reinterpret_cast<Byte*>(garbage);
    block.data.recordSize = sizeof block.data;
    block.data.extendedFlags = kExtendedSoundBufferSizeValid;
    block.data.bufferSize = sizeof garbage;
    char out[4096];
    UInt32 bytes = 1, frames = 1, flags = 0;
    EXPECT_EQ(
        SoundConverterFillBuffer(mConverter, &GiveBlock, &block, out, sizeof out, &bytes, &frames, &flags),
        badFormat);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(SoundConverterClose(mConverter), noErr);
    EXPECT_EQ(SoundConverterClose(mConverter), paramErr);
    mConverter = nullptr;
}

TEST_F(CSoundTest, BufferSizesAndANewConversion)
{
    Media media = Prepare("mov-mpeg4-pcm.mov"); // 16-bit stereo
    ASSERT_TRUE(media);
    UInt32 frames = 0, inputBytes = 0, outputBytes = 0;
    ASSERT_EQ(SoundConverterGetBufferSizes(mConverter, 4003, &frames, &inputBytes, &outputBytes), noErr);
    EXPECT_EQ(frames, 1000u);
    EXPECT_EQ(inputBytes, 4000u);
    EXPECT_EQ(outputBytes, 4000u);

    Handle data = NewHandle(0);
    SInt32 size = 0, count = 0;
    ASSERT_EQ(
        GetMediaSample(media, data, 0, &size, 0, nullptr, nullptr, nullptr, nullptr, 2000, &count, nullptr),
        noErr);
    SBlock block;
    block.data.desc.sampleCount = count; // a plain record: the count tells the size
    block.data.desc.buffer = reinterpret_cast<Byte*>(*data);
    char out[400];
    UInt32 bytes = 0, flags = 0;
    ASSERT_EQ(
        SoundConverterFillBuffer(mConverter, &GiveBlock, &block, out, sizeof out, &bytes, &frames, &flags),
        noErr);
    EXPECT_EQ(bytes, 400u);
    EXPECT_EQ(flags, UInt32(kSoundConverterHasLeftOverData));
    // A new conversion (after a seek) drops what was kept.
    ASSERT_EQ(SoundConverterBeginConversion(mConverter), noErr);
    block.given = true;
    ASSERT_EQ(
        SoundConverterFillBuffer(mConverter, &GiveBlock, &block, out, sizeof out, &bytes, &frames, &flags),
        noErr);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(flags, UInt32(kSoundConverterDidntFillBuffer));
    DisposeHandle(data);
}
} // namespace
