#pragma once

// The numbers of containers, video codecs and audio codecs, stored as long in saved settings.

#include "win32/Types.h"

#include <cstddef>

enum ESplitterType : LONG
{
    SplitterTypeNone = 0,
    SplitterTypeAvi = 1,
    SplitterTypeMpeg1 = 2, // also the container of MP3 audio output
    SplitterTypeMpeg2 = 3,
    SplitterTypeWindowsMedia = 4,
    SplitterTypeWav = 5,
    SplitterTypeQuickTime = 6,
    SplitterTypeRealVideo = 7,
    SplitterTypeDv = 8,
    SplitterTypeAnalogVideo = 9,
    SplitterTypeMidi = 10,
    SplitterTypeMod = 11,
    SplitterTypeWindowsMediaSource = 12, // read through the Windows Media source and its two handlers
    SplitterTypeOgg = 1000,
    SplitterTypeAc3 = 1001
};

enum EVideoType : LONG
{
    VideoTypeNone = 1,
    VideoTypeAviDecompressor = 3,
    VideoTypeDivx = 4,
    VideoTypeDv = 5,
    VideoTypeIndeo32 = 6,
    VideoTypeIndeo44 = 7,
    VideoTypeIndeo51 = 8,
    VideoTypeMotionJpeg = 9,
    VideoTypeMpeg1 = 10,
    VideoTypeMpeg2 = 11,
    VideoTypeMpeg4 = 12,
    VideoTypeWindowsMedia = 13,
    VideoTypeCinepak = 14,
    VideoTypeMicrosoftRle = 15,
    VideoTypeMicrosoftVideo1 = 16,
    VideoTypeMpeg4Dmo1 = 17,
    VideoTypeMpeg4Dmo2 = 18,
    VideoTypeMpeg4Dmo3 = 19,
    VideoTypeScreenCapture = 1010
};

enum EAudioType : LONG
{
    AudioTypePcm = 2,
    AudioTypeAcmConverter = 3,
    AudioTypeMp3 = 4,
    AudioTypeMpegAudio = 5,
    AudioTypeWindowsMedia = 6,
    AudioTypeWindowsMediaSpeech = 7,
    AudioTypeAcmConverter2 = 8,
    AudioTypeALaw = 9,
    AudioTypeULaw = 10,
    AudioTypeTrueSpeech = 11,
    AudioTypeAdpcm = 12,
    AudioTypeG723 = 13,
    AudioTypeMobileVoice = 14,
    AudioTypeWindowsMediaV2 = 15,
    AudioTypeAcelp = 16,
    AudioTypeOggVorbis = 1000,
    AudioTypeAc3 = 1001
};

// A container's file extension, for the tables of the classes that name files after their container.
struct SContainerExtension
{
    LONG splitterType;
    const char* extension;
};

// The table's extension of the container, or other when the table has none.
template <size_t N>
const char* ContainerExtension(const SContainerExtension (&table)[N], LONG splitterType, const char* other)
{
    for (const SContainerExtension& entry : table)
        if (entry.splitterType == splitterType)
            return entry.extension;
    return other;
}
