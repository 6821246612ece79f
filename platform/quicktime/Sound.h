#pragma once

// Sound converters: media samples of a sound media (GetMediaSample) to uncompressed PCM. A converter is
// opened for an input and an output format, configured with the description's decompression parameters
// (SoundConverterSetInfo with the 'wave' extension) and fed through SoundConverterFillBuffer, whose data
// procedure hands over one block of input after another. Output that does not fit the caller's buffer is
// kept for the next call, so nothing converted is lost. One converter is used by one thread at a time.

#include "quicktime/MacTypes.h"

typedef struct SoundConverterRecord* SoundConverter;

// The format and, for input, the block of samples at buffer: sampleCount samples as GetMediaSample counts
// them (frames of uncompressed sound, packets otherwise). An ExtendedSoundComponentData says so in flags
// (kExtendedSoundData) and may give the block's size in bytes instead (bufferSize).
struct SoundComponentData
{
    SInt32 flags;
    OSType format;
    short numChannels;
    short sampleSize;
    UnsignedFixed sampleRate;
    SInt32 sampleCount;
    Byte* buffer;
    SInt32 reserved;
};
typedef SoundComponentData* SoundComponentDataPtr;

// recordSize is sizeof(ExtendedSoundComponentData); a smaller record has none of the extended fields.
struct ExtendedSoundComponentData
{
    SoundComponentData desc;
    SInt32 recordSize;
    SInt32 extendedFlags;
    SInt32 bufferSize;
    SInt32 frameCount;
    SInt32* frameSizesArray;
    SInt32 commonFrameSize;
    void* extensionsPtr;
    SInt32 extensionsSize;
    UInt32 bufferFlags;
    UInt32 bufferFlagsMask;
};

enum
{
    kExtendedSoundData = 1 << 14,
};

// extendedFlags: only kExtendedSoundBufferSizeValid is used; packets are found from their size prefixes
// (variable compression) or their fixed size, so frame sizes need not be given.
enum
{
    kExtendedSoundSampleCountNotValid = 1 << 0,
    kExtendedSoundBufferSizeValid = 1 << 1,
    kExtendedSoundFrameSizesValid = 1 << 2,
    kExtendedSoundCommonFrameSizeValid = 1 << 3,
};

// Output formats: kSoundNotCompressed is little-endian signed samples of 16, 24 or 32 bits, or unsigned
// 8-bit samples, as WAVE files hold them; 'sowt' and 'twos' are 16-bit little- and big-endian, 'raw '
// unsigned 8-bit. Input formats: those of GetMediaSampleDescription.
constexpr OSType kSoundNotCompressed = FOUR_CHAR_CODE("NONE");
constexpr OSType k8BitOffsetBinaryFormat = FOUR_CHAR_CODE("raw ");
constexpr OSType k16BitBigEndianFormat = FOUR_CHAR_CODE("twos");
constexpr OSType k16BitLittleEndianFormat = FOUR_CHAR_CODE("sowt");
constexpr OSType k24BitFormat = FOUR_CHAR_CODE("in24");
constexpr OSType k32BitFormat = FOUR_CHAR_CODE("in32");
constexpr OSType kFloat32Format = FOUR_CHAR_CODE("fl32");
constexpr OSType kFloat64Format = FOUR_CHAR_CODE("fl64");
constexpr OSType kULawCompression = FOUR_CHAR_CODE("ulaw");
constexpr OSType kALawCompression = FOUR_CHAR_CODE("alaw");
constexpr OSType kIMACompression = FOUR_CHAR_CODE("ima4");
constexpr OSType kMPEG4AudioFormat = FOUR_CHAR_CODE("mp4a");
constexpr OSType kMPEGLayer3Format = FOUR_CHAR_CODE(".mp3");

// The data procedure: sets *data to the next block and returns true, or returns false when there is no
// more input for this call. The block must stay valid until the procedure is called again.
typedef Boolean (*SoundConverterFillBufferDataProcPtr)(SoundComponentDataPtr* data, void* refCon);
typedef SoundConverterFillBufferDataProcPtr SoundConverterFillBufferDataUPP;
inline SoundConverterFillBufferDataUPP
NewSoundConverterFillBufferDataUPP(SoundConverterFillBufferDataProcPtr proc)
{
    return proc;
}
inline void DisposeSoundConverterFillBufferDataUPP(SoundConverterFillBufferDataUPP) {}

// outputFlags of SoundConverterFillBuffer.
enum
{
    kSoundConverterDidntFillBuffer = 1 << 0,
    kSoundConverterHasLeftOverData = 1 << 1,
};

extern "C"
{
    // badFormat for an input the converter cannot decode, or an output that is not uncompressed PCM of 8,
    // 16, 24 or 32 bits with the input's channels and rate.
    OSErr SoundConverterOpen(const SoundComponentData* inputFormat, const SoundComponentData* outputFormat,
                             SoundConverter* sc);
    OSErr SoundConverterClose(SoundConverter sc);
    // siDecompressionParams with the atoms of the 'wave' extension (a null pointer sets none); any other
    // selector gives siUnknownInfoType.
    OSErr SoundConverterSetInfo(SoundConverter sc, OSType selector, void* infoPtr);
    // For an input of inputBytesTarget bytes: the samples it holds (the most, for variable compression),
    // its bytes in whole samples, and the most output bytes it converts to.
    OSErr SoundConverterGetBufferSizes(SoundConverter sc, UInt32 inputBytesTarget, UInt32* inputFrames,
                                       UInt32* inputBytes, UInt32* outputBytes);
    // Starts a new conversion: output kept from before and the decoder's state are dropped (after a seek).
    OSErr SoundConverterBeginConversion(SoundConverter sc);
    // Fills outputBuffer with whole output frames: first what was kept, then blocks from the data procedure
    // until the buffer is full (kSoundConverterHasLeftOverData when output is kept for the next call) or
    // the procedure has no more (kSoundConverterDidntFillBuffer). badFormat for input that cannot be
    // decoded at all.
    OSErr SoundConverterFillBuffer(SoundConverter sc, SoundConverterFillBufferDataUPP fillBufferDataUPP,
                                   void* fillBufferDataRefCon, void* outputBuffer,
                                   UInt32 outputBufferByteSize, UInt32* bytesWritten, UInt32* framesWritten,
                                   UInt32* outputFlags);
}
