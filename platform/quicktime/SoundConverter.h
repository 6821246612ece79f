#pragma once

// A sound converter: blocks of media samples decoded by FFmpeg and written as packed PCM of the output
// format; what does not fit the caller's buffer waits for the next fill.

#include "quicktime/Formats.h"
#include "quicktime/Sound.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace quicktime
{
class CSoundConverter
{
public:
    // badFormat when the formats cannot be converted.
    static OSErr Check(const SoundComponentData& input, const SoundComponentData& output);
    CSoundConverter(const SoundComponentData& input, const SoundComponentData& output);
    ~CSoundConverter();
    CSoundConverter(const CSoundConverter&) = delete;
    CSoundConverter& operator=(const CSoundConverter&) = delete;

    OSErr SetDecompressionParameters(const void* atoms);
    OSErr GetBufferSizes(UInt32 inputBytesTarget, UInt32& inputFrames, UInt32& inputBytes,
                         UInt32& outputBytes);
    void Begin();
    OSErr Fill(SoundConverterFillBufferDataUPP procedure, void* refCon, void* output, UInt32 outputSize,
               UInt32& bytesWritten, UInt32& framesWritten, UInt32& flags);

private:
    OSErr OpenDecoder();
    void CloseDecoder();
    // Decodes one block into mPending; badFormat when none of it decodes.
    OSErr Convert(const SoundComponentData& block);
    OSErr Send(const uint8_t* data, int size, bool& decoded);
    OSErr Receive(bool& decoded);
    // Converts a decoded frame onto mPending; false when it cannot be converted.
    bool Store(const AVFrame& frame);
    int OutputFrameBytes() const { return mChannels * mOutputBits / 8; }

    SSoundFormat mInput;
    int mChannels;
    int mRate;
    int mOutputBits;
    bool mOutputBigEndian;
    bool mLittleEndianInput = false;
    std::vector<uint8_t> mConfig;
    AVCodecContext* mCodec = nullptr;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;
    SwrContext* mResampler = nullptr;
    std::vector<uint8_t> mPending; // converted output not handed out yet
    size_t mPendingStart = 0;
};
} // namespace quicktime
