#pragma once

// What the media types a pin offers say about a file's video and audio, for the input stages. Each reads
// every type the pin enumerates (its connection's too, as the pin offers it).

#include "graphkit/Export.h"

#include "win32/Types.h"

class CFilterPin;

// Compressions the video renderer draws without a decoder: BI_RGB, BI_BITFIELDS, YV12, YUY2, YVYU, UYVY.
GRAPHKIT_API bool IsRenderableCompression(DWORD compression);
// Some type has a VIDEOINFO or VIDEOINFOHEADER2 format of a renderable compression.
GRAPHKIT_API bool HasRenderableVideo(CFilterPin* pin);
// Some type is PCM in a WAVEFORMATEX.
GRAPHKIT_API bool HasPcmAudio(CFilterPin* pin);
// From the first VIDEOINFO or VIDEOINFOHEADER2 type: the bitmap's size, the rate of its frame duration
// (333667 is 29.97; 0 when it has none) and the aspect ratio (the second header's picture aspect, else
// width over height; 0 for a zero divisor).
GRAPHKIT_API bool GetPinVideoFormat(CFilterPin* pin, unsigned short& width, unsigned short& height,
                                    double& frameRate, double& aspect);
// Of the WAVEFORMATEX types, each one with more bits per sample than bits raises bits and gives its rate
// and channels. True when any WAVEFORMATEX type was seen.
GRAPHKIT_API bool GetPinAudioFormat(CFilterPin* pin, ULONG& rate, unsigned short& channels,
                                    unsigned short& bits);
// Only the first type: its rate and channels when it is WAVEFORMATEX.
GRAPHKIT_API bool GetPinFirstAudioFormat(CFilterPin* pin, ULONG& rate, unsigned short& channels);
// Raises bits to the largest bits per sample of the WAVEFORMATEX types; true when any was seen.
GRAPHKIT_API bool GetPinMaxBitsPerSample(CFilterPin* pin, unsigned short& bits);
