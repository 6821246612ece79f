#pragma once

// UFilterUtils: turns a codec or container number into a new filter wrapper, which the caller owns and
// deletes; not yet created, or null. A non-zero flag gives null before anything is made (every caller of
// the system passes 0). The decoders are the decoder catalogue's (graphkit/DecoderFilter.h), the encoders
// and multiplexers the writer chains' (graphkit/EncoderFilter.h, graphkit/MultiplexerFilter.h). Also the
// video encoders' own dialogs, for the codec panels.

#include "graphkit/DecoderFilter.h"

#include "mediamodel/MediaTypes.h"

class CAudioEncoderFilter;
class CDirectShowGraph;
class CMultiplexerFilter;
class CSplitterFilter;
class CVideoEncoderFilter;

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
    // The splitters of 1, 2, 3, 5, 8, 1000 and 1001, under names of their own ("AVI Splitter", ...).
    static CSplitterFilter* CreateSplitter(CDirectShowGraph* graph, ESplitterType type, unsigned short flag);
    // The muxes of 1, 5, 8 and 1000.
    static CMultiplexerFilter* CreateMultiplexer(CDirectShowGraph* graph, ESplitterType type,
                                                 unsigned short flag);
    // The video compressors of 4 to 9, 14 to 16 and 1010; whether the machine has one only Create tells.
    static CVideoEncoderFilter* CreateVideoEncoder(CDirectShowGraph* graph, EVideoType type,
                                                   unsigned short flag);
    // The audio compressors of 2, 4, 7, 9 to 16 and 1000.
    static CAudioEncoderFilter* CreateAudioEncoder(CDirectShowGraph* graph, EAudioType type,
                                                   unsigned short flag);

    // The encoder of the type made outside any graph for the question or the dialog (no parent window),
    // then let go; false, and nothing shown, when there is no such encoder here.
    static bool HasAboutDialog(EVideoType type);
    static bool HasSettingDialog(EVideoType type);
    static void PromptVideoAbout(EVideoType type);
    static void PromptVideoSetting(EVideoType type);
    // What the encoder's frame sizes must be multiples of: 16 for DivX and DV, 4 for Indeo 4.4 and 5.1,
    // else 1.
    static unsigned short GetVideoEncoderBlockSize(EVideoType type);
};
