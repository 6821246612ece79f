#pragma once

// UFilterUtils: turns a codec or container number into a new filter wrapper, which the caller owns and
// deletes; not yet created, or null. A non-zero flag gives null before anything is made (every caller of
// the system passes 0). The decoders are the decoder catalogue's (graphkit/DecoderFilter.h).

#include "graphkit/DecoderFilter.h"

#include "mediamodel/MediaTypes.h"

class CDirectShowGraph;

class GRAPHKIT_API UFilterUtils
{
public:
    // Null for 1 (none), 11 (MPEG-2: an MPEG-2 input falls back to the MPEG-1 decoder), the encoder-only
    // numbers and any other.
    static CVideoDecoderFilter* CreateVideoDecoder(CDirectShowGraph* graph, EVideoType type,
                                                   unsigned short flag);
    // Null for 2 (PCM needs no decoder) and any number without a decoder; 3 and 8 give the ACM converter.
    static CAudioDecoderFilter* CreateAudioDecoder(CDirectShowGraph* graph, EAudioType type,
                                                   unsigned short flag);
};
