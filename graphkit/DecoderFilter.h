#pragma once

// The decoder catalogue: the video and audio decoder wrappers the input stages try by number until one
// connects. Each decoder is a class of its own whose constructor only names the filter it creates (a class
// id, or a DMO behind the DMO wrapper); the entries without a name of their own are made by the factory
// (graphkit/FilterUtils.h). A decoder that is not installed fails Create, and the stage tries the next.

#include "graphkit/InOutFilter.h"

class GRAPHKIT_API CVideoDecoderFilter : public CInOutFilter
{
public:
    // Pins "Video In" (input, any type) and "Video Out" (output, video).
    CVideoDecoderFilter(CDirectShowGraph* graph, const char* name);

protected:
    // The filter by class id.
    void SetFilter(REFCLSID clsid);
    // A DMO of the category behind the DMO wrapper.
    void SetDmo(REFCLSID dmo, REFGUID category);
};

class GRAPHKIT_API CAudioDecoderFilter : public CInOutFilter
{
public:
    // Pins "Audio In" (input, any type) and "Audio Out" (output, audio).
    CAudioDecoderFilter(CDirectShowGraph* graph, const char* name);

protected:
    void SetFilter(REFCLSID clsid);
    void SetDmo(REFCLSID dmo, REFGUID category);
};

// The video decoders by EVideoType: 3, 4, 5, 6, 7, 8, 9, 10, 12 and 13. The Indeo 3.2 wrapper creates the
// Indeo 4.4 filter, as the Indeo 4.4 wrapper does.
#define DECLARE_DECODER(Class, Base)                                                                         \
    class GRAPHKIT_API Class : public Base                                                                   \
    {                                                                                                        \
    public:                                                                                                  \
        Class(CDirectShowGraph* graph, const char* name);                                                    \
    }
DECLARE_DECODER(CAviDecoder, CVideoDecoderFilter);
DECLARE_DECODER(CDivxDecoder, CVideoDecoderFilter);
DECLARE_DECODER(CDvDecoder, CVideoDecoderFilter);
DECLARE_DECODER(CIndeo32Decoder, CVideoDecoderFilter);
DECLARE_DECODER(CIndeo44Decoder, CVideoDecoderFilter);
DECLARE_DECODER(CIndeo51Decoder, CVideoDecoderFilter);
DECLARE_DECODER(CMjpegDecoder, CVideoDecoderFilter);
DECLARE_DECODER(CMpeg1Decoder, CVideoDecoderFilter);
DECLARE_DECODER(CMpeg4Decoder, CVideoDecoderFilter);
DECLARE_DECODER(CWMVideoDecoderDmo, CVideoDecoderFilter);
// Exported, though nothing in the system creates them.
DECLARE_DECODER(CWMVideoDecoder, CVideoDecoderFilter);
DECLARE_DECODER(CWMVideoDecoder8, CVideoDecoderFilter);

// The audio decoders by EAudioType: 4, 5, 6 and 16 (and CWMAudioDecoder, which nothing creates).
DECLARE_DECODER(CMp3AudioDecoder, CAudioDecoderFilter);
DECLARE_DECODER(CMpegAudioDecoder, CAudioDecoderFilter);
DECLARE_DECODER(CWMAudioDecoderDmo, CAudioDecoderFilter);
DECLARE_DECODER(CAceLpNetAudioDecoder, CAudioDecoderFilter);
DECLARE_DECODER(CWMAudioDecoder, CAudioDecoderFilter);
#undef DECLARE_DECODER
