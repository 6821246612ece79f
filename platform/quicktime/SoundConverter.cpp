#include "quicktime/SoundConverter.h"

#include "quicktime/Toolbox.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quicktime
{
namespace
{
// Raw input goes to the decoder in pieces of about this size, so that no decoded frame gets huge.
constexpr int kPieceBytes = 64 * 1024;
// A variable packet in a block takes its 4-byte size and at least one byte.
constexpr UInt32 kSmallestPacket = 5;
// Frames a packet decodes to at most, when the decoder does not tell.
constexpr UInt32 kMostFramesPerPacket = 8192;

uint32_t Big32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

bool OutputFormat(const SoundComponentData& output, int& bits, bool& bigEndian)
{
    bits = output.sampleSize;
    bigEndian = output.format == k16BitBigEndianFormat;
    switch (output.format)
    {
        case kSoundNotCompressed:
            return bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case k16BitLittleEndianFormat:
        case k16BitBigEndianFormat:
            return bits == 16;
        case k8BitOffsetBinaryFormat:
            return bits == 8;
        default:
            return false;
    }
}

bool Decodable(const SSoundFormat& format)
{
    return format.codec != AV_CODEC_ID_NONE && avcodec_find_decoder(format.codec);
}
} // namespace

OSErr CSoundConverter::Check(const SoundComponentData& input, const SoundComponentData& output)
{
    int bits = 0;
    bool bigEndian = false;
    if (!OutputFormat(output, bits, bigEndian))
        return badFormat;
    if (input.numChannels <= 0 || input.numChannels > 16 || input.numChannels != output.numChannels ||
        (input.sampleRate >> 16) == 0 || input.sampleRate != output.sampleRate)
        return badFormat;
    // The byte order may still come with the decompression parameters.
    if (!Decodable(UFormats::SoundFormatOfCode(input.format, input.sampleSize, false)) &&
        !Decodable(UFormats::SoundFormatOfCode(input.format, input.sampleSize, true)))
        return badFormat;
    return noErr;
}

CSoundConverter::CSoundConverter(const SoundComponentData& input, const SoundComponentData& output)
    : mChannels(input.numChannels), mRate(int(input.sampleRate >> 16)), mOutputBits(output.sampleSize),
      mOutputBigEndian(output.format == k16BitBigEndianFormat)
{
    mInput.format = input.format;
    mInput.sampleSize = input.sampleSize;
}

CSoundConverter::~CSoundConverter()
{
    CloseDecoder();
}

void CSoundConverter::CloseDecoder()
{
    swr_free(&mResampler);
    av_frame_free(&mFrame);
    av_packet_free(&mPacket);
    avcodec_free_context(&mCodec);
}

OSErr CSoundConverter::SetDecompressionParameters(const void* atoms)
{
    if (!atoms)
        return noErr;
    // Atoms up to the terminator (an empty atom of type 0), as the description's 'wave' extension holds.
    const auto* at = static_cast<const uint8_t*>(atoms);
    bool littleEndian = false;
    std::vector<uint8_t> config;
    for (;;)
    {
        const uint32_t size = Big32(at);
        const OSType type = Big32(at + 4);
        if (size < 8 || type == 0)
            break;
        if (type == FOUR_CHAR_CODE("enda") && size >= 10)
            littleEndian = (at[8] | at[9]) != 0;
        else if (type == mInput.format)
            config.assign(at + 8, at + size);
        at += size;
    }
    mLittleEndianInput = littleEndian;
    mConfig = std::move(config);
    CloseDecoder(); // opened again with these parameters
    return noErr;
}

OSErr CSoundConverter::OpenDecoder()
{
    if (mCodec)
        return noErr;
    const SSoundFormat format =
        UFormats::SoundFormatOfCode(mInput.format, mInput.sampleSize, mLittleEndianInput);
    const AVCodec* codec = format.codec != AV_CODEC_ID_NONE ? avcodec_find_decoder(format.codec) : nullptr;
    if (!codec)
        return badFormat;
    mInput = format;
    mCodec = avcodec_alloc_context3(codec);
    mPacket = av_packet_alloc();
    mFrame = av_frame_alloc();
    if (!mCodec || !mPacket || !mFrame)
    {
        CloseDecoder();
        return memFullErr;
    }
    av_channel_layout_default(&mCodec->ch_layout, mChannels);
    mCodec->sample_rate = mRate;
    mCodec->bits_per_coded_sample = format.framing == EFraming::kUncompressed ? format.sampleSize : 0;
    if (format.framing == EFraming::kUncompressed)
        mCodec->block_align = mChannels * format.sampleSize / 8;
    else if (format.framing == EFraming::kFixedPackets)
        mCodec->block_align = mChannels * format.bytesPerPacket;
    if (!mConfig.empty())
    {
        mCodec->extradata = static_cast<uint8_t*>(av_mallocz(mConfig.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!mCodec->extradata)
        {
            CloseDecoder();
            return memFullErr;
        }
        memcpy(mCodec->extradata, mConfig.data(), mConfig.size());
        mCodec->extradata_size = int(mConfig.size());
    }
    if (avcodec_open2(mCodec, codec, nullptr) < 0)
    {
        CloseDecoder();
        return badFormat;
    }
    return noErr;
}

OSErr CSoundConverter::GetBufferSizes(UInt32 target, UInt32& inputFrames, UInt32& inputBytes,
                                      UInt32& outputBytes)
{
    const OSErr opened = OpenDecoder();
    if (opened != noErr)
        return opened;
    const uint64_t outFrame = uint64_t(OutputFrameBytes());
    uint64_t samples = 0, framesPerSample = 1, bytes = 0;
    if (mInput.framing == EFraming::kVariablePackets)
    {
        samples = target / kSmallestPacket;
        bytes = target;
        const int known = std::max(mCodec->frame_size, mInput.framesPerPacket);
        // A decoder that doubles its rate (spectral band replication) makes more frames than it says.
        framesPerSample = known > 0 ? uint64_t(known) * 2 : kMostFramesPerPacket;
    }
    else
    {
        const uint64_t unit = uint64_t(mCodec->block_align);
        samples = unit ? target / unit : 0;
        bytes = samples * unit;
        framesPerSample = uint64_t(mInput.framesPerPacket);
    }
    inputFrames = UInt32(samples);
    inputBytes = UInt32(bytes);
    outputBytes = UInt32(std::min<uint64_t>(samples * framesPerSample * outFrame, UINT32_MAX));
    return noErr;
}

void CSoundConverter::Begin()
{
    mPending.clear();
    mPendingStart = 0;
    if (mCodec)
        avcodec_flush_buffers(mCodec);
    swr_free(&mResampler);
}

bool CSoundConverter::Store(const AVFrame& frame)
{
    const AVSampleFormat packed = mOutputBits == 8    ? AV_SAMPLE_FMT_U8
                                  : mOutputBits == 16 ? AV_SAMPLE_FMT_S16
                                                      : AV_SAMPLE_FMT_S32;
    if (!mResampler)
    {
        AVChannelLayout out;
        av_channel_layout_default(&out, mChannels);
        const int made = swr_alloc_set_opts2(&mResampler, &out, packed, mRate,
                                             const_cast<AVChannelLayout*>(&frame.ch_layout),
                                             AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (made < 0 || swr_init(mResampler) < 0)
        {
            swr_free(&mResampler);
            return false;
        }
    }
    const int room = swr_get_out_samples(mResampler, frame.nb_samples);
    if (room <= 0)
        return room == 0;
    const int sampleBytes = av_get_bytes_per_sample(packed);
    const size_t start = mPending.size();
    mPending.resize(start + size_t(room) * size_t(mChannels) * size_t(sampleBytes));
    uint8_t* out = mPending.data() + start;
    const int converted = swr_convert(mResampler, &out, room,
                                      const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    const size_t values = size_t(std::max(0, converted)) * size_t(mChannels);
    if (mOutputBits == 24)
    {
        // The top three bytes of each 32-bit sample, low byte first.
        for (size_t i = 0; i < values; ++i)
            memmove(out + i * 3, out + i * 4 + 1, 3);
        mPending.resize(start + values * 3);
        return converted >= 0;
    }
    if (mOutputBigEndian)
    {
        for (size_t i = 0; i < values; ++i)
            std::swap(out[i * 2], out[i * 2 + 1]);
    }
    mPending.resize(start + values * size_t(sampleBytes));
    return converted >= 0;
}

OSErr CSoundConverter::Receive(bool& decoded)
{
    for (;;)
    {
        const int received = avcodec_receive_frame(mCodec, mFrame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return noErr;
        if (received < 0)
            return badFormat;
        decoded = true;
        const bool stored = Store(*mFrame);
        av_frame_unref(mFrame);
        if (!stored)
            return badFormat;
    }
}

OSErr CSoundConverter::Send(const uint8_t* data, int size, bool& decoded)
{
    if (av_new_packet(mPacket, size) < 0)
        return memFullErr;
    memcpy(mPacket->data, data, size_t(size));
    int sent = avcodec_send_packet(mCodec, mPacket);
    OSErr received = noErr;
    if (sent == AVERROR(EAGAIN))
    {
        received = Receive(decoded);
        sent = avcodec_send_packet(mCodec, mPacket);
    }
    av_packet_unref(mPacket);
    // A damaged packet is skipped; the block fails only when nothing of it decodes.
    if (received == noErr)
        received = Receive(decoded);
    return sent < 0 ? OSErr(badFormat) : received;
}

OSErr CSoundConverter::Convert(const SoundComponentData& block)
{
    const OSErr opened = OpenDecoder();
    if (opened != noErr)
        return opened;
    int64_t bytes = -1;
    if (block.flags & kExtendedSoundData)
    {
        const auto& extended = reinterpret_cast<const ExtendedSoundComponentData&>(block);
        if (extended.recordSize >=
                SInt32(offsetof(ExtendedSoundComponentData, bufferSize) + sizeof(SInt32)) &&
            (extended.extendedFlags & kExtendedSoundBufferSizeValid))
            bytes = extended.bufferSize;
    }
    const uint8_t* data = block.buffer;
    if (!data)
        return paramErr;
    bool decoded = false, sentAny = false, failedAll = true;
    if (mInput.framing == EFraming::kVariablePackets)
    {
        // Packets after their sizes, as many as the block counts or its bytes hold.
        int64_t left = bytes;
        for (SInt32 packet = 0; bytes >= 0 || packet < block.sampleCount; ++packet)
        {
            if (bytes >= 0 && left < 4)
                break;
            const uint32_t size = Big32(data);
            if (size == 0 || size > INT32_MAX || (bytes >= 0 && size > uint64_t(left - 4)))
                break;
            sentAny = true;
            if (Send(data + 4, int(size), decoded) == noErr)
                failedAll = false;
            data += 4 + size;
            left -= 4 + int64_t(size);
        }
    }
    else
    {
        const int64_t unit = mCodec->block_align > 0 ? mCodec->block_align : 1;
        if (bytes < 0)
            bytes = int64_t(std::max<SInt32>(0, block.sampleCount)) * unit;
        bytes -= bytes % unit;
        const int64_t piece = std::max<int64_t>(unit, kPieceBytes / unit * unit);
        for (int64_t at = 0; at < bytes; at += piece)
        {
            sentAny = true;
            if (Send(data + at, int(std::min(piece, bytes - at)), decoded) == noErr)
                failedAll = false;
        }
    }
    return sentAny && failedAll && !decoded ? badFormat : noErr;
}

OSErr CSoundConverter::Fill(SoundConverterFillBufferDataUPP procedure, void* refCon, void* output,
                            UInt32 outputSize, UInt32& bytesWritten, UInt32& framesWritten, UInt32& flags)
{
    bytesWritten = framesWritten = flags = 0;
    const size_t frameBytes = size_t(OutputFrameBytes());
    const size_t capacity = outputSize / frameBytes * frameBytes;
    auto* out = static_cast<uint8_t*>(output);
    if (!out && capacity > 0)
        return paramErr;
    size_t written = 0;
    OSErr result = noErr;
    for (;;)
    {
        const size_t pending = mPending.size() - mPendingStart;
        const size_t copy = std::min(pending, capacity - written);
        if (copy > 0)
            memcpy(out + written, mPending.data() + mPendingStart, copy);
        written += copy;
        mPendingStart += copy;
        if (mPendingStart == mPending.size())
        {
            mPending.clear();
            mPendingStart = 0;
        }
        if (written == capacity)
        {
            if (!mPending.empty())
                flags |= kSoundConverterHasLeftOverData;
            break;
        }
        SoundComponentDataPtr block = nullptr;
        if (!procedure || !procedure(&block, refCon) || !block || !block->buffer)
        {
            flags |= kSoundConverterDidntFillBuffer;
            break;
        }
        result = Convert(*block);
        if (result != noErr)
            break;
    }
    bytesWritten = UInt32(written);
    framesWritten = UInt32(written / frameBytes);
    return result;
}

OSErr SoundConverterOpen(const SoundComponentData* inputFormat, const SoundComponentData* outputFormat,
                         SoundConverter* sc)
{
    if (!inputFormat || !outputFormat || !sc)
        return paramErr;
    *sc = nullptr;
    const OSErr checked = CSoundConverter::Check(*inputFormat, *outputFormat);
    if (checked != noErr)
        return checked;
    auto converter = std::make_shared<CSoundConverter>(*inputFormat, *outputFormat);
    *sc = reinterpret_cast<SoundConverter>(converter.get());
    Toolbox().converters.Add(*sc, converter);
    return noErr;
}

OSErr SoundConverterClose(SoundConverter sc)
{
    return Toolbox().converters.Remove(sc) ? OSErr(noErr) : OSErr(paramErr);
}

OSErr SoundConverterSetInfo(SoundConverter sc, OSType selector, void* infoPtr)
{
    std::shared_ptr<CSoundConverter> converter = Toolbox().converters.Find(sc);
    if (!converter)
        return paramErr;
    if (selector != siDecompressionParams)
        return siUnknownInfoType;
    return converter->SetDecompressionParameters(infoPtr);
}

OSErr SoundConverterGetBufferSizes(SoundConverter sc, UInt32 inputBytesTarget, UInt32* inputFrames,
                                   UInt32* inputBytes, UInt32* outputBytes)
{
    std::shared_ptr<CSoundConverter> converter = Toolbox().converters.Find(sc);
    if (!converter || !inputFrames || !inputBytes || !outputBytes)
        return paramErr;
    return converter->GetBufferSizes(inputBytesTarget, *inputFrames, *inputBytes, *outputBytes);
}

OSErr SoundConverterBeginConversion(SoundConverter sc)
{
    std::shared_ptr<CSoundConverter> converter = Toolbox().converters.Find(sc);
    if (!converter)
        return paramErr;
    converter->Begin();
    return noErr;
}

OSErr SoundConverterFillBuffer(SoundConverter sc, SoundConverterFillBufferDataUPP fillBufferDataUPP,
                               void* fillBufferDataRefCon, void* outputBuffer, UInt32 outputBufferByteSize,
                               UInt32* bytesWritten, UInt32* framesWritten, UInt32* outputFlags)
{
    std::shared_ptr<CSoundConverter> converter = Toolbox().converters.Find(sc);
    if (!converter)
        return paramErr;
    UInt32 bytes = 0, frames = 0, flags = 0;
    const OSErr result = converter->Fill(fillBufferDataUPP, fillBufferDataRefCon, outputBuffer,
                                         outputBufferByteSize, bytes, frames, flags);
    if (bytesWritten)
        *bytesWritten = bytes;
    if (framesWritten)
        *framesWritten = frames;
    if (outputFlags)
        *outputFlags = flags;
    return result;
}
} // namespace quicktime
